#!/bin/sh
# The layers point down only. First the include graph between the folders
# under src/, and between the files inside each folder, has no two-way pair
# and no cycle (scripts/include_graph.sh), and the check fails on one planted
# in a copy of the sources. Then each layer is compiled with its own library's
# flags, taken from the build's compile commands: a header of its own layer
# or of a layer below it is found, and a header of the layer above it is not,
# so an include against the direction fails to build.
#   layers.sh BUILD_DIR
set -u
BUILD="$(cd "$1" && pwd)"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE="$(cd "$HERE/../.." && pwd)"
COMMANDS="$BUILD/compile_commands.json"

if ! "$SOURCE/scripts/include_graph.sh" "$SOURCE/src" >/dev/null; then
    echo "FAIL: the include graph under src/ has a two-way pair or a cycle"
    exit 1
fi
[ -f "$COMMANDS" ] || { echo "no $COMMANDS"; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

# planted FILE LINE SAYS: with LINE added to FILE in a copy of src/, the
# include graph check must fail, and say SAYS.
planted() {
    rm -rf "$WORK/src"
    cp -R "$SOURCE/src" "$WORK/src"
    printf '%s\n' "$2" >>"$WORK/src/$1"
    if "$SOURCE/scripts/include_graph.sh" "$WORK/src" >/dev/null 2>"$WORK/graph.err"; then
        echo "FAIL: the include graph check passed with $2 in $1"
        failures=$((failures + 1))
    elif ! grep -qF "$3" "$WORK/graph.err"; then
        echo "FAIL: with $2 in $1 the include graph check did not say \"$3\":"
        sed 's/^/    /' "$WORK/graph.err" | head -5
        failures=$((failures + 1))
    else
        echo "refused: $2 in $1 ($3)"
    fi
}
# Two files of one folder that include each other, two folders that do, and
# a longer cycle of files.
planted root/shell/beside_game.cpp '#include "shell/entry.h"' \
    "two-way pair of files: root/shell/beside_game <-> root/shell/entry"
planted game/world/stage.cpp '#include "flow/game_flow.h"' \
    "two-way pair of folders: game/flow <-> game/world"
planted root/shell/replay_run.cpp '#include "shell/entry.h"' "cycle through:"

# The compile command CMake wrote for one source file, without its -o and -c.
flags_of() {
    awk -v file="$SOURCE/$1" '
        index($0, "\"file\": \"" file "\"") { found = 1 }
        /"command":/ { command = $0 }
        found && command != "" { print command; exit }
        /^\{/ { command = ""; found = 0 }
    ' "$COMMANDS" | sed 's/^ *"command": "//; s/",\{0,1\}$//; s/\\"/"/g' |
        tr ' ' '\n' | grep -E '^-(I|isystem|std=|D)' | tr '\n' ' '
}

# try LAYER_SOURCE HEADER yes|no: whether a file compiled like LAYER_SOURCE
# may include HEADER ("name" or <name>). A "no" must fail for the reason the
# build gives: the header is not on the layer's path, or it is one of the
# system's headers that cmake/outside_headers stops.
try() {
    flags=$(flags_of "$1")
    [ -n "$flags" ] || { echo "FAIL: no compile command for $1"; failures=$((failures + 1)); return; }
    case $2 in
        \<*) printf '#include %s\n' "$2" > "$WORK/probe.cpp" ;;
        *) printf '#include "%s"\n' "$2" > "$WORK/probe.cpp" ;;
    esac
    # shellcheck disable=SC2086
    if c++ $flags -fsyntax-only "$WORK/probe.cpp" 2>"$WORK/err"; then got=yes; else got=no; fi
    if [ "$got" != "$3" ]; then
        echo "FAIL: a file of $1's layer including $2: expected $3, got $got"
        sed 's/^/    /' "$WORK/err" | head -5
        failures=$((failures + 1))
    elif [ "$got" = no ]; then
        if ! grep -q "No such file or directory\|is the platform's" "$WORK/err"; then
            echo "FAIL: a file of $1's layer including $2 fails for another reason:"
            sed 's/^/    /' "$WORK/err" | head -5
            failures=$((failures + 1))
        else
            echo "refused: $2 from $1 ($(grep -o "No such file or directory\|is the platform's" "$WORK/err" | head -1))"
        fi
    fi
}

# platform: the seam and the portable logic, nothing above.
try src/platform/headless/state.cpp seam/display.h yes
try src/platform/headless/state.cpp video/display.h no
try src/platform/headless/state.cpp world/actor.h no
# services: themselves and the platform.
try src/services/video/font.cpp video/display.h yes
try src/services/video/font.cpp seam/sound.h yes
try src/services/video/font.cpp world/stage.h no
try src/services/video/font.cpp flow/game_flow.h no
try src/services/audio/sound_bank.cpp world/stage.h no
# game: itself, the services and the platform; not the root.
try src/game/world/stage.cpp audio/sound_bank.h yes
try src/game/world/stage.cpp actors/player/player_ship.h yes
try src/game/flow/hud.cpp shell/entry.h no
# root: everything above the platform's seam.
try src/root/shell/entry.cpp flow/game_flow.h yes
# The platform's inside: the settings are plain data, portable/ never sees a
# backend or SDL.
try src/platform/settings/settings.cpp seam/display.h no
try src/platform/settings/settings.cpp portable/window_mode.h no
try src/platform/portable/gamepad_map.cpp seam/clock_keys.h yes
try src/platform/portable/gamepad_map.cpp sdl/state.h no
try src/platform/portable/gamepad_map.cpp headless/headless.h no
try src/platform/portable/gamepad_map.cpp "<SDL.h>" no
# Above the platform only the seam and the settings: no backend, no portable
# logic, no system library the platform wraps.
for layer in src/services/video/font.cpp src/game/world/stage.cpp src/root/shell/entry.cpp; do
    try $layer seam/files.h yes
    try $layer settings/settings.h yes
    for header in sdl/state.h headless/headless.h web/web.h portable/gamepad_map.h \
        portable/audio_engine.h "<SDL.h>" "<fluidsynth.h>" "<png.h>"; do
        try $layer "$header" no
    done
done
try src/root/shell/main.cpp "<SDL.h>" no

[ "$failures" -eq 0 ] || exit 1
echo "layers: include graph of folders and files acyclic; every layer sees only itself and those below, and nothing of the platform but the seam and the settings"
