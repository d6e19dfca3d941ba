#!/bin/sh
# A game in the real window, started and ended with "End Game", leaves a
# replay that verifies and an entry in the score table; the F1 panel's page
# of best scores shows it, and plays it again from there without keeping the
# replayed game as a new one. KEEP_SHOTS=DIR keeps the screenshots.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; [ -f "$WORK/stderr" ] && cat "$WORK/stderr"; exit 1; }
x_test "$1" xdotool import convert
REPLAYS="$WORK/share/krolan-vistre/replays"
SCORES="$WORK/share/krolan-vistre/scores"

# The panel's steel-blue rule down the left of its box (the picture is 4:3 on
# the 5:4 screen, 1280 x 960 from row 32), which the score page keeps.
box_shown() {
    [ "$(convert "$1" -crop 2x600+81+200 +repage -scale 1x1\! -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = "96,120,160" ]
}
box_gone() { ! box_shown "$1"; }
# Light (text) pixels, in thousandths, along the page's first entry: from the
# score to the date, picture rows 28 to 36.
first_entry_ink() { light "$1" "$(at 60 28 200 9 1280 960 0 32)"; }
page_empty() { box_shown "$1" && [ "$(first_entry_ink "$1")" -lt 5 ]; }
page_entry() { box_shown "$1" && [ "$(first_entry_ink "$1")" -ge 20 ]; }
one_replay() { [ "$(ls "$REPLAYS" 2>/dev/null | grep -c '\.replay$')" -eq 1 ]; }
not_stage() { ! stage_on_screen "$1"; }

# The best-scores row is two above the first row, past Close.
open_scores() {
    press F1
    wait_screen 30 "$1-panel" box_shown || fail "F1 did not show the panel ($1)"
    press Up
    sleep 0.2
    press Up
    sleep 0.2
    press Return
}

cd "$BUILD/data" || fail "no data folder"
start_game --window || fail "no window appeared"
wait_until 120 title_or_escape title || fail "the title did not come"

# Before any game: the page says there is none, and nothing has been written.
open_scores before
wait_screen 60 scores-empty page_empty || fail "the score page did not show an empty table"
[ -e "$WORK/share" ] && fail "something was written before any game: $(find "$WORK/share")"
press Escape
sleep 0.3
press F1
wait_screen 30 title-again box_gone || fail "F1 did not close the panel from the score page"

# A short game ended from the pause menu.
enter_stage || fail "the stage did not begin"
sleep 1
# The pause menu reads its keys once a pass: each is held until the window
# shows what it did. Escape is let go for a look before it is held again (a
# first menu may close at once on the Enter latched at the stage's start).
menu_open() { shot_shows menu pause_menu_on_screen; }
open_menu() { menu_open || hold_until 3 Escape menu_open; }
# The orange arrow left of "End Game", none left of "Resume".
end_game_chosen() {
    [ "$(orange "$1" "$(at 98 130 16 14 1280 960 0 32)")" -gt 40 ] &&
        [ "$(orange "$1" "$(at 98 114 16 14 1280 960 0 32)")" -lt 10 ]
}
end_chosen() { shot_shows menu-end end_game_chosen; }
# The menu's light text gone from the dark sky.
menu_left() { shot_shows menu-left no_menu_text; }
no_menu_text() { [ "$(light "$1" "$(at 118 114 80 34 1280 960 0 32)")" -le 60 ]; }
end_game() {
    wait_until 30 open_menu && hold_until 20 Down end_chosen && hold_until 20 Return menu_left
}
wait_until 90 end_game || fail "End Game could not be chosen from the pause menu"
wait_until 60 one_replay || fail "End Game left no replay in $REPLAYS"
REPLAY="$REPLAYS/$(ls "$REPLAYS")"
line=$("$GAME" --verify "$REPLAY")
[ $? -eq 0 ] || fail "the replay does not verify: $line"
case "$line" in
    "verified: score "*" passes, ended endgame") ;;
    *) fail "the replay verified as another game: $line" ;;
esac
score=$(sed -n 's/^result.score=//p' "$REPLAY")
grep -q "^$score [^ ]* endgame plain $(basename "$REPLAY") " "$SCORES" ||
    fail "the score table has no entry for the game: $(cat "$SCORES")"

table=$(cat "$SCORES")
# The page shows it, marked as new.
wait_screen 60 logo not_stage || fail "the stage did not end"
open_scores after
wait_screen 60 scores-one page_entry || fail "the score page does not show the game"

# Enter plays it again: the stage comes back, and when its End Game has come
# the player has the keys again. The replayed game is not kept again.
press Return
wait_screen 90 replaying stage_on_screen || fail "the replay did not start"
wait_screen 120 replay-ended not_stage || fail "the replayed game did not end"
wait_until 120 title_or_escape title-after ||
    fail "the keys did not come back after the replay"
one_replay || fail "the replayed game was kept as a new one: $(ls "$REPLAYS")"
[ "$(cat "$SCORES")" = "$table" ] || fail "the score table changed: $(cat "$SCORES")"

close_game $GAME_PID || fail "the game did not close"
grep -q . "$WORK/stderr" && fail "the game wrote to stderr"

# A damaged table is made again, at the next start, from the replays that
# verify; a replay that does not is left out.
sed 's/^result.score=.*/result.score=999999/' "$REPLAY" >"$REPLAYS/2026-12-24-000000-01.replay"
head -c 30 "$SCORES" >"$WORK/cut" && mv "$WORK/cut" "$SCORES"
"$GAME" --window 2>"$WORK/stderr" &
GAME_PID=$!
table_again() { [ "$(cat "$SCORES")" = "$table" ]; }
wait_until 60 table_again || fail "the table was not made again: $(cat "$SCORES")"
window_id >/dev/null || fail "no window appeared after the table was made again"
# Closed once it plays, not while it may still be starting.
wait_until 120 title_or_escape title-second-run ||
    fail "the title did not come after the table was made again"
close_game $GAME_PID || fail "the game did not close"
[ "$(grep -c . "$WORK/stderr")" = 1 ] && grep -q "score table .* is damaged" "$WORK/stderr" ||
    fail "a damaged table did not give one warning: $(cat "$WORK/stderr")"
echo "ok: $line"
