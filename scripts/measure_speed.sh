#!/bin/sh
# Measures the game's steps per second at each game speed in the real build
# under Xvfb: for each speed a game is started with it in the settings file
# and recorded (--record); Up is tapped twice, SECONDS apart by the wall
# clock, and the passes between the two taps in the recording over the
# seconds between them is the rate. Prints one line per speed. Usage:
#   measure_speed.sh BUILD [SECONDS]
set -u
BUILD="$(cd "$1" && pwd)"
SECONDS_APART=${2:-15}
GAME="$BUILD/krolan-vistre"
WORK="$(mktemp -d)"
trap 'kill $GAME_PID $WM_PID $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
GAME_PID= WM_PID= XVFB_PID=
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../tests/scripts/lib/x_session.sh"
start_xvfb "$WORK" || fail "Xvfb did not start"
start_wm matchbox-window-manager -use_titlebar no || fail "the window manager did not start"
export SDL_AUDIODRIVER=dummy HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/krolan-vistre"
cd "$BUILD/data" || fail "no data folder"

now() { date +%s.%N; }
for speed in 100 90 80 70 60 50; do
    printf '[assists]\nspeed = %s\n' "$speed" >"$XDG_CONFIG_HOME/krolan-vistre/settings.ini"
    rm -f "$WORK/demo"
    "$GAME" --window --record "$WORK/demo" 2>"$WORK/stderr" &
    GAME_PID=$!
    window_id >/dev/null || fail "no window appeared"
    WAIT_NUDGE="press Escape" wait_screen 60 title title_on_screen || fail "the title did not come"
    hold_until 60 Return shot_shows stage stage_on_screen || fail "the stage did not begin"
    sleep 1
    t1=$(now)
    press Up
    sleep "$SECONDS_APART"
    t2=$(now)
    press Up
    sleep 0.5
    close_game $GAME_PID || fail "the game did not close"
    GAME_PID=
    # The passes of the two lines where Up went down.
    passes=$(awk '$2 == "up" { print $1 }' "$WORK/demo" | tr '\n' ' ')
    set -- $passes
    [ $# -ge 2 ] || fail "speed $speed: Up was not recorded twice: $(cat "$WORK/demo")"
    awk -v s="$speed" -v p1="$1" -v p2="$2" -v t1="$t1" -v t2="$t2" 'BEGIN {
        rate = (p2 - p1) / (t2 - t1); want = s * 1000 / 1400
        printf "speed %3d: %d passes in %.3f s = %.2f steps/s (a %.2f ms step; %.2f expected, off by %+.2f%%)\n",
            s, p2 - p1, t2 - t1, rate, 1000 / rate, want, 100 * (rate - want) / want }'
done
