#!/bin/sh
# The demo viewer in the real window: --playdemo of the recorded stage clear
# with its status bar under the picture; back to the start; fast forward
# deep into the stage; pause, a single step, back 10 s; take
# over there; the game's pause menu, End Game, and the window closed. The
# take-over's recording, played again by krolan-replay after the demo's first
# passes, ends in the state the window's run ended in. Every step waits for
# the state it checks: the viewer's lines on stdout and the picture.
set -u
DEMO="$(cd "$(dirname "$0")/../replays" && pwd)/clear.keys"
. "$(dirname "$0")/lib/x_session.sh"
fail() {
    echo "FAIL: $*"
    echo "--- stdout"; tail -20 "$WORK/out"
    echo "--- stderr"; tail -20 "$WORK/err"
    keep_shots "$WORK"
    exit 1
}
x_test "$1" xdotool wmctrl import convert
REPLAY="$BUILD/krolan-replay"

# The viewer's lines: "told TEXT" waits for a line holding TEXT that came
# after the last one waited for.
SEEN=0
told() {
    wait_until 60 _told "$1" || fail "the viewer never said '$1'"
}
_told() {
    LINE=$(tail -n +$((SEEN + 1)) "$WORK/out" | grep -n -m1 -- "$1") || return 1
    SEEN=$((SEEN + ${LINE%%:*}))
    LINE=${LINE#*:}
}
# The number after "pass " in the last line told.
pass_told() {
    echo "$LINE" | sed -n 's/.*pass \([0-9][0-9]*\).*/\1/p'
}

# The status bar: a dark strip along the bottom of the screen with light
# letters in it, under the picture.
bar_on_screen() {
    [ "$(light "$1" 400x28+0+994)" -gt 20 ] && [ "$(light "$1" 400x28+0+994)" -lt 500 ]
}
no_bar_on_screen() {
    [ "$(light "$1" 400x28+0+994)" -eq 0 ]
}
# The pause menu's two lines of light text, in the middle of the picture
# (1280 x 960 from row 32 once the bar has gone).
menu_on_screen() {
    [ "$(light "$1" "$(at 116 112 90 36 1280 960 0 32)")" -gt 30 ]
}

cd "$BUILD/data" || fail "no data folder"
"$GAME" --window --playdemo "$DEMO" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
window_id >/dev/null || fail "no window appeared"
wait_screen 60 bar bar_on_screen || fail "no status bar under the picture"

press Home
told "at pass 1 after a seek"

# Fast forward: Right three times (2x, 4x, 8x), until the demo is deep in the
# stage. (That each picture is then eight passes on is test_viewer's; here
# the deadline is only for a run that stopped.)
for speed in "2x" "4x" "8x"; do
    press Right
    told "speed $speed"
done
end=$(($(date +%s) + 240))
while :; do
    press space
    told "paused after pass"
    shown=$(pass_told)
    [ "$shown" -ge 6000 ] && break
    [ "$(date +%s)" -lt "$end" ] || fail "fast forward reached only pass $shown"
    press space
    told "playing on after pass"
    sleep 2
done
# Then the top speed and back to the normal one, all while paused.
press Right
told "speed max"
press Right
told "speed 1x"

press period
told "stepped to pass $((shown + 1))"
shown=$((shown + 1))
press Left
told "at pass $((shown - 714)) after a seek"
back=$(pass_told)
# Paused, the picture stays at the pass sought until taken over.
press Return
told "take-over at pass $back recorded in"
FILE=$(echo "$LINE" | sed -n 's/.* recorded in //p')
[ -f "$FILE" ] || fail "no take-over file $FILE"
wait_screen 30 nobar no_bar_on_screen || fail "the status bar stayed after the take-over"

# The player's: fire a while, then Escape opens the game's pause menu.
xdotool keydown ctrl
sleep 1
xdotool keyup ctrl
# Escape is read as held once a pass: held until the menu shows.
open_pause_menu() { shot_shows menu menu_on_screen || hold_until 3 Escape shot_shows menu menu_on_screen; }
wait_until 30 open_pause_menu || fail "the pause menu did not open"
press Down
sleep 0.3
press Return
close_game $GAME_PID || fail "the game did not close"
wait $GAME_PID
status=$?
GAME_PID=
[ $status -eq 0 ] || fail "the game ended with $status"
grep -q "^krolan-vistre: .*\(error\|cannot\|not recorded\)" "$WORK/err" && fail "the game complained"

end=$(sed -n 's/^# end after pass \([0-9]*\), score \([0-9-]*\), rand \([0-9]*\)$/\1 \2 \3/p' "$FILE")
[ -n "$end" ] || { cat "$FILE"; fail "the take-over has no end line"; }
set -- $end
"$REPLAY" --data "$BUILD/data" --keys "$DEMO" --takeover "$back" --then "$FILE" \
    --passes "$1" --dump "$1" >"$WORK/replay.json" || fail "krolan-replay failed"
grep -q "\"pass\":$1,.*\"score\":$2,.*\"rand\":$3}" "$WORK/replay.json" ||
    { head -c 400 "$WORK/replay.json"; cat "$FILE"; fail "the take-over replays to another end than $end"; }
keep_shots "$WORK"
echo "viewer window: took over at pass $back, ended after pass $1 with score $2"
