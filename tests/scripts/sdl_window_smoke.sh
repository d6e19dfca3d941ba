#!/bin/sh
# The real SDL build in a real X server: the logo and the title are on screen,
# "Quit Game" chosen with the keyboard ends the game with exit code 0, and so
# does closing the window.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
x_test "$1" xdotool wmctrl import convert
DATA="$BUILD/data"

# The picture is 4:3 on a 5:4 screen: 1280 x 960 with bars of 32 rows above
# and below. A rectangle of the 320 x 200 picture on this screen:
on_screen() { at "$1" "$2" "$3" "$4" 1280 960 0 32; }
capture() { import -window root "$WORK/$1.ppm" 2>/dev/null; }

logo_shown() {
    capture logo || return 1
    [ "$(mean_rgb "$WORK/logo.ppm" 1280x20+0+0)" = "0 0 0" ] &&
        [ "$(colours "$WORK/logo.ppm" 640x480+320+272)" -gt 4 ]
}
# The fiery logotype across the upper middle and the menu texts in the lower
# middle (light pixels on the dark clear colour).
title_shown() {
    capture title || return 1
    [ "$(orange "$WORK/title.ppm" "$(on_screen 40 50 240 33)")" -gt 50 ] &&
        [ "$(colours "$WORK/title.ppm" "$(on_screen 110 116 100 50)")" -gt 3 ] &&
        [ "$(colours "$WORK/title.ppm" 1280x960+0+32)" -gt 8 ]
}
# The orange arrow stands left of the menu line chosen: $1 is 0 for
# "Game Start", 1 for "Quit Game".
cursor_on() {
    capture cursor || return 1
    [ "$(orange "$WORK/cursor.ppm" "$(on_screen 92 $((138 + 16 * $1)) 20 14)")" -gt 50 ] &&
        [ "$(orange "$WORK/cursor.ppm" "$(on_screen 92 $((154 - 16 * $1)) 20 14)")" -lt 10 ]
}
# Escape skips the opening once it has begun (during the logo it does
# nothing): held across the logo or pressed again, until the title shows.
reach_title() {
    wait_until 60 _skip_to_title
}
_skip_to_title() {
    title_shown || hold_until 3 Escape title_shown
}

# --- First run: logo, title, Quit Game -------------------------------------
cd "$DATA" || fail "no data folder"
"$GAME" &
GAME_PID=$!
window_id >/dev/null || fail "no window appeared"
wait_until 30 logo_shown || fail "the logo is not on screen, letterboxed"
# Down moves the cursor to "Quit Game" (the title reads held keys: a held
# arrow moves it once), Enter chooses. Left alone for 20 s the title goes
# back to the logo: on a busy machine it may have done so before the script
# looked, and then the title is skipped to again and the cursor tried again.
try_down() {
    why="the title is not on screen"
    reach_title || return 1
    why="the cursor does not start on Game Start"
    wait_until 20 cursor_on 0 || return 1
    why="Down did not move the cursor to Quit Game"
    hold_until 20 Down cursor_on 1
}
wait_until 180 try_down || fail "$why"
hold_until 30 Return gone $GAME_PID || fail "Quit Game did not end the game"
wait $GAME_PID
CODE=$?
GAME_PID=""
[ $CODE -eq 0 ] || fail "Quit Game ended with $CODE, expected 0"

# --- Second run: closing the window ------------------------------------------
"$GAME" &
GAME_PID=$!
window_id >/dev/null || fail "no window appeared the second time"
# Once it draws (the logo, or the opening after it) the game is in its loop,
# reading the window's events.
drawn() { capture drawn && [ "$(colours "$WORK/drawn.ppm" 1280x960+0+32)" -gt 4 ]; }
wait_until 30 drawn || fail "the game draws nothing the second time"
why=$(close_game $GAME_PID) || fail "$why"
wait $GAME_PID
CODE=$?
GAME_PID=""
[ $CODE -eq 0 ] || fail "closing the window ended with $CODE, expected 0"
echo "ok: logo and title shown, Quit Game exit 0, window close exit 0"
