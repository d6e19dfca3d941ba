#!/bin/sh
# The F1 panel in the real window: over the title and over the stage, a key
# remapped, the volume changed; the settings file is written only when
# something was changed, and the game reads it again at the next start; a
# change is kept when the game ends with the panel open.
# KEEP_SHOTS=DIR keeps the screenshots.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
x_test "$1" xdotool wmctrl import convert

shot() { import -window root "$WORK/$1.png" 2>/dev/null || fail "no screenshot $1"; }
# The panel on the 5:4 screen (the picture 1280 x 960 from row 32).
panel_shown() { panel_on_screen "$1"; }
panel_gone() { ! panel_on_screen "$1"; }
# Waits until the panel is (or, with "!", is not) on screen.
wait_panel() {
    if [ "${2:-}" = "!" ]; then wait_screen 30 "$1" panel_gone; else wait_screen 30 "$1" panel_shown; fi
}

cd "$BUILD/data" || fail "no data folder"
start_game --window || fail "no window appeared"
wait_until 120 title_or_escape title || fail "the title did not come"

# Over the title; closed again with nothing changed: no file.
press F1
wait_panel f1-title || fail "F1 did not show the panel over the title"
press Escape
wait_panel title-again ! || fail "Escape did not close the panel"
[ -e "$SETTINGS" ] && fail "the settings file was written though nothing changed"

# Over the stage; closing it leaves the stage's pause menu open.
enter_stage || fail "the stage did not begin"
press F1
wait_panel f1-stage || fail "F1 did not show the panel over the stage"
press F1
wait_panel stage-paused ! || fail "F1 did not close the panel"
[ -e "$SETTINGS" ] && fail "the settings file was written though nothing changed"

# A remap: Left onto Z, then the music a step down.
press F1
wait_panel f1-before-remap || fail "F1 did not show the panel again"
for i in 1 2 3; do press Down; done
press Return
sleep 0.3
press z
sleep 0.5
shot f1-remap
for i in 1 2 3; do press Up; done
press Left
sleep 0.3
shot f1-volume
press Escape
wait_panel stage-after-remap ! || fail "Escape did not close the panel after the remap"
wait_until 30 test -s "$SETTINGS" || fail "the changes were not written to $SETTINGS"
grep -qx 'left = Z' "$SETTINGS" || fail "the remap is not in the file: $(grep '^left' "$SETTINGS")"
grep -qx 'music_volume = 95' "$SETTINGS" || fail "the volume is not in the file: $(grep '^music' "$SETTINGS")"
ls "$(dirname "$SETTINGS")" | grep -qv '^settings.ini$' && fail "a temporary file was left beside the settings"
kill $GAME_PID; wait $GAME_PID 2>/dev/null
GAME_PID=
grep -q "^krolan-vistre:" "$WORK/stderr" && { cat "$WORK/stderr"; fail "the game wrote to stderr"; }

# The next start reads the file back; a damaged line is named, not fatal.
printf 'music_volume = loud\n' >>"$SETTINGS"
start_game --window || fail "no window appeared with a damaged settings file"
grep -q "settings.ini:.*'loud' is no value for music_volume" "$WORK/stderr" ||
    fail "no warning for the damaged line: $(cat "$WORK/stderr")"
[ "$(grep -c '^krolan-vistre:' "$WORK/stderr")" -eq 2 ] || fail "expected two warnings (the line and its repeat): $(cat "$WORK/stderr")"
# F1 again until the panel shows: the first press may come before the window
# has the focus.
panel_up() { shot_shows f1-reread panel_on_screen; }
panel_up || press_until 90 F1 panel_up || fail "no panel on the second start"
kill $GAME_PID; wait $GAME_PID 2>/dev/null
GAME_PID=

# A change in the panel is kept however the game ends while it is open: one
# stop signal, then the window closed. A temporary that a write killed long
# ago left beside the file is gone at the next start.
# Beside the replays too (under the data home start_xvfb set).
STALE="$(dirname "$SETTINGS")/settings.ini.new-Ab12Cd"
STALE_REPLAY="${XDG_DATA_HOME:-$HOME/.local/share}/krolan-vistre/replays/game.replay.new-Zz09Yx"
mkdir -p "$(dirname "$STALE_REPLAY")"
for f in "$STALE" "$STALE_REPLAY"; do
    printf 'half a file' >"$f"
    touch -d '2 hours ago' "$f"
done
stale_gone() { [ ! -e "$STALE" ] && [ ! -e "$STALE_REPLAY" ]; }
music_is() { grep -qx "music_volume = $1" "$SETTINGS"; }
for ending in signal close; do
    start_game --window || fail "no window appeared ($ending)"
    wait_until 30 stale_gone || fail "a stale temporary beside the settings or the replays is still there"
    WAIT_NUDGE="press F1" wait_panel "f1-$ending" || fail "no panel ($ending)"
    before=$(sed -n 's/^music_volume = \([0-9]*\)$/\1/p' "$SETTINGS")
    press Left
    sleep 0.3
    if [ $ending = signal ]; then
        kill -TERM $GAME_PID
        wait_until 30 gone $GAME_PID || fail "one SIGTERM did not end the game with the panel open"
    else
        close_game $GAME_PID || fail "closing the window with the panel open: $?"
    fi
    wait $GAME_PID 2>/dev/null
    GAME_PID=
    music_is $((before - 5)) || fail "the change made before the $ending was lost: $(grep '^music' "$SETTINGS")"
done
echo "ok: panel over the title and the stage, remap and volume written, read back, kept at a signal and a close, stale temporary removed"
