#!/bin/sh
# A session played in the real window with --record, replayed headless by
# krolan-replay --keys: the same game to the same pass, with the same score.
# The session opens the F1 panel in the stage and loses the focus once, so
# both are in the demo as the window events they stand for.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; [ -f "$WORK/demo.keys" ] && tail -5 "$WORK/demo.keys"; exit 1; }
x_test "$1" xdotool wmctrl import convert
REPLAY="$BUILD/krolan-replay"
trap '[ -n "${KEEP_DEMO:-}" ] && cp "$WORK"/*.keys "$WORK"/replay.json "$KEEP_DEMO"/; end_x_session' EXIT

hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

cd "$BUILD/data" || fail "no data folder"
started=$(date +%s)
start_game --window --record "$WORK/demo.keys" || fail "no window appeared"
# Escape skips the opening once it has begun; on the logo and the title it
# does nothing, so it is pressed until the title shows.
wait_until 120 title_or_escape title || fail "the title did not come"
# Game Start: the title reads Enter held.
enter_stage || fail "the stage did not begin"
sleep 1.5                 # the ship glides in
xdotool keydown ctrl; hold Up 0.5; hold Down 0.8; xdotool keyup ctrl
# The panel over the stage; Escape closes it and leaves the stage's pause
# menu open; Enter (read as held, so held until the menu has gone) resumes.
panel_shown() { shot_shows panel panel_on_screen; }
menu_shown() { shot_shows menu panel_gone_menu_shown; }
panel_gone_menu_shown() { ! panel_on_screen "$1" && pause_menu_on_screen "$1"; }
menu_gone() { shot_shows playing menu_not_shown; }
menu_not_shown() { ! panel_on_screen "$1" && ! pause_menu_on_screen "$1"; }
press F1
wait_until 60 panel_shown || fail "F1 did not show the panel over the stage"
press Escape
wait_until 60 menu_shown || fail "Escape did not close the panel onto the pause menu"
hold_until 60 Return menu_gone || fail "Enter did not resume from the pause menu"
# Long enough into the stage for enemies, shots and explosions: the random
# generator is drawn from, and the score counts.
xdotool keydown ctrl
for i in 1 2 3 4 5 6; do hold Up 0.7; hold Right 0.4; hold Down 1.2; hold Left 0.4; done
press Shift
hold Up 0.6
xdotool keyup ctrl
sleep 0.5
wait_until 30 wmctrl -c "Krolan Vistre" || fail "wmctrl could not ask the window to close"
wait_until 60 gone $GAME_PID || fail "the game did not end at the close"
wait $GAME_PID
GAME_PID=
took=$(($(date +%s) - started))
grep -q "^krolan-vistre:" "$WORK/stderr" && { cat "$WORK/stderr"; fail "the game wrote to stderr"; }

end=$(sed -n 's/^# end after pass \([0-9]*\), score \([0-9-]*\), rand \([0-9]*\)$/\1 \2 \3/p' "$WORK/demo.keys")
[ -n "$end" ] || fail "the demo has no end line"
set -- $end
passes=$1 score=$2 rand=$3
[ "$(grep -c ' close$' "$WORK/demo.keys")" -eq 1 ] || fail "the close is written more than once"
grep -q ' deactivate$' "$WORK/demo.keys" || fail "the F1 panel is not in the demo"
grep -q ' close$' "$WORK/demo.keys" || fail "the close is not in the demo"
grep -q ' ctrl' "$WORK/demo.keys" || fail "no firing in the demo"

"$REPLAY" --data "$BUILD/data" --keys "$WORK/demo.keys" --dump "$passes" >"$WORK/replay.json" ||
    fail "krolan-replay failed"
last=$(tail -1 "$WORK/replay.json")
[ "$last" = "{\"end\":\"closed\",\"exitCode\":0,\"passes\":$passes}" ] ||
    fail "the replay ended otherwise: $last (recorded: closed after pass $passes)"
grep -q "\"pass\":$passes," "$WORK/replay.json" || fail "no state dumped at pass $passes"
grep -q "\"score\":$score[,}]" "$WORK/replay.json" ||
    fail "the replay's score differs: recorded $score, $(grep -o '"score":[0-9]*' "$WORK/replay.json")"
# Every random draw of the session was the same: the generator ends in the same state.
grep -q "\"rand\":$rand[,}]" "$WORK/replay.json" ||
    fail "the replay's random generator differs: recorded $rand, $(grep -o '"rand":[0-9]*' "$WORK/replay.json")"
[ "$rand" -ne 1 ] || fail "the session never drew a random number: too short to show anything"

# The game kept its own replay of the session's game, cut short by the close,
# with the F1 panel and the focus in it as events: it verifies, to the score.
kept=$(ls "$XDG_DATA_HOME"/krolan-vistre/replays/*.replay 2>/dev/null)
[ -n "$kept" ] && [ -f "$kept" ] || fail "the session's game left no single replay: $kept"
grep -q ' deactivate' "$kept" || fail "the F1 panel is not in the game's replay"
line=$("$GAME" --data "$BUILD/data" --verify "$kept") || fail "the game's replay: $line"
case "$line" in
    "verified: score $score in "*" passes, ended closed") ;;
    *) fail "the game's replay is of another game: $line (the session scored $score)" ;;
esac

# The demo played in the real window, keyboard ignored, and written again as
# it plays: it ends by itself at the recorded close, in the same state.
start_game --window --playdemo "$WORK/demo.keys" --record "$WORK/again.keys" || fail "no window appeared for --playdemo"
xdotool keydown ctrl keydown Up      # ignored while the demo plays
# It plays in real time, 14 ms a pass, unless the machine is too busy to
# keep up: then at about the pace it was recorded at (the recording took
# $took s). Three times the longer of the two, and a minute more.
length=$((passes * 14 / 1000))
[ "$took" -gt "$length" ] && length=$took
wait_until $((3 * length + 60)) gone $GAME_PID
xdotool keyup ctrl keyup Up
gone $GAME_PID || fail "the demo did not end at its close"
wait $GAME_PID
code=$?
GAME_PID=
[ $code -eq 0 ] || { cat "$WORK/stderr"; tail -3 "$WORK/again.keys"; fail "--playdemo ended with $code, expected 0 (the window closed)"; }
grep -q "^krolan-vistre:" "$WORK/stderr" && { cat "$WORK/stderr"; fail "--playdemo wrote to stderr"; }
[ "$(tail -1 "$WORK/again.keys")" = "$(tail -1 "$WORK/demo.keys")" ] ||
    fail "the played demo ended otherwise: $(tail -1 "$WORK/again.keys")"
grep -v '^#' "$WORK/demo.keys" >"$WORK/a"
grep -v '^#' "$WORK/again.keys" >"$WORK/b"
cmp -s "$WORK/a" "$WORK/b" || { diff "$WORK/a" "$WORK/b" | head; fail "the played demo held other keys"; }

# Escape stops a demo at once: long before its close. A press that came
# before the window took the focus is lost, so it is pressed again until the
# game has ended.
start_game --window --playdemo "$WORK/demo.keys" --record "$WORK/stopped.keys" || fail "no window appeared for --playdemo"
press_until 60 Escape gone $GAME_PID || fail "Escape did not stop the demo"
wait $GAME_PID
GAME_PID=
stopped=$(sed -n 's/^# end after pass \([0-9]*\),.*/\1/p' "$WORK/stopped.keys")
[ -n "$stopped" ] && [ "$stopped" -lt "$passes" ] ||
    fail "Escape did not stop the demo before its close (ended after pass ${stopped:-?} of $passes)"
echo "ok: recorded $passes passes, score $score, rand $rand; krolan-replay and --playdemo end the same"
