#!/bin/sh
# The real SDL build in a real X server: the logo and the title are on screen,
# "Quit Game" chosen with the keyboard ends with exit code 1, and closing the
# window ends with exit code 0.
set -u
BUILD="$(cd "$1" && pwd)"
GAME="$BUILD/krolan-vistre"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
trap 'kill $WM_PID $XVFB_PID 2>/dev/null; [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$KEEP_SHOTS"/; rm -rf "$WORK"' EXIT

for tool in Xvfb matchbox-window-manager xdotool wmctrl import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

. "$(dirname "$0")/lib/x_session.sh"
start_xvfb "$WORK" || { echo "FAIL: Xvfb did not start"; exit 1; }
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
WM_PID=$!
sleep 1
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; exit 1; }

# Mean colour of a region of a screenshot as "r g b" (0..255).
mean_rgb() {
    convert "$1" -crop "$2" +repage -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Number of distinct colours in a region.
colours() {
    convert "$1" -crop "$2" +repage -format '%k' info:
}

# Polls screenshots until CHECK (a function of the file) passes; 20 s at most.
wait_for() {
    name=$1; check=$2; i=0
    while [ $i -lt 40 ]; do
        import -window root "$WORK/$name.png" 2>/dev/null && $check "$WORK/$name.png" && return 0
        sleep 0.5
        i=$((i + 1))
    done
    return 1
}

logo_shown() {
    # The picture is 4:3 on a 5:4 screen: 1280 x 960 with bars of 32 rows above and below.
    [ "$(mean_rgb "$1" 1280x20+0+0)" = "0 0 0" ] && [ "$(colours "$1" 640x480+320+272)" -gt 4 ]
}

title_shown() {
    [ "$(colours "$1" 1280x960+0+32)" -gt 8 ] || return 1
    # The fiery logotype stands across the upper middle: a good share of its
    # pixels are orange (red well above blue), which nothing else there is.
    share=$(convert "$1" -crop 960x160+160+272 +repage -fx '(r-b)>0.3' -format '%[fx:int(1000*mean)]' info:)
    [ "$share" -gt 50 ]
}

menu_shown() {
    # The menu texts sit in the lower middle: light pixels on the dark clear colour.
    [ "$(colours "$1" 400x120+440+580)" -gt 3 ]
}

# --- First run: logo, title, Quit Game -------------------------------------
cd "$DATA" || fail "no data folder"
"$GAME" &
GAME_PID=$!
WID=$(window_id) || fail "no window appeared"
wait_for logo logo_shown || fail "the logo is not on screen, letterboxed"
press Escape              # has no effect on the logo
# Escape skips the opening once it has begun (the logo lasts 2.94 s).
sleep 3.5
press Escape
i=0
until wait_for title title_shown; do
    i=$((i + 1)); [ $i -lt 2 ] || fail "the title is not on screen"
    press Escape
done
menu_shown "$WORK/title.png" || fail "no menu texts on the title"

# Cursor starts on "Game Start"; Down moves it to "Quit Game", Enter chooses.
press Down
sleep 0.3
press Return
i=0
while kill -0 $GAME_PID 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
kill -0 $GAME_PID 2>/dev/null && { kill $GAME_PID; fail "Quit Game did not end the game"; }
wait $GAME_PID
CODE=$?
[ $CODE -eq 1 ] || fail "Quit Game ended with $CODE, expected 1"

# --- Second run: closing the window ------------------------------------------
"$GAME" &
GAME_PID=$!
WID=$(window_id) || fail "no window appeared the second time"
sleep 1
wmctrl -c "Krolan Vistre" || fail "wmctrl could not ask the window to close"
i=0
while kill -0 $GAME_PID 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
kill -0 $GAME_PID 2>/dev/null && { kill $GAME_PID; fail "closing the window did not end the game"; }
wait $GAME_PID
CODE=$?
[ $CODE -eq 0 ] || fail "closing the window ended with $CODE, expected 0"
echo "ok: logo and title shown, Quit Game exit 1, window close exit 0"
