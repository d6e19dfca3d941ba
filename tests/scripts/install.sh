#!/bin/sh
# Installs into a scratch prefix and plays the installed game through its
# launcher from another folder in a real X server: full screen at start with
# the window icon set, Alt+Enter to a 960 x 720 window (the title staying up:
# the Enter of Alt+Enter never reaches the menu), resizing letterboxed, F12
# saving a screenshot into ~/Pictures, back to full screen and to the window
# size last used, focus lost in the window pausing play, the window manager's
# close ending the game; then uninstalls and finds nothing left.
#
# The window checks want a desktop window manager that lets windows have their
# own size and honours full-screen requests (openbox). Without one they run on
# the bare X server, where nothing can take a window back to full screen, so
# that one check is left out; the small window manager the other real-window
# test uses (it keeps every window at the size of the screen) is then started
# only at the end, to ask the window to close.
set -u
BUILD="$(cd "$1" && pwd)"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
WORK="$(mktemp -d)"
PREFIX="$WORK/prefix"
MANIFEST="$BUILD/install_manifest.txt"
GAME_PID=""
WM_PID=""
XVFB_PID=""
MSG_PID=""
cleanup() {
    for p in $GAME_PID $MSG_PID $WM_PID $XVFB_PID; do kill "$p" 2>/dev/null; done
    # A real install's manifest in the build folder is put back as it was.
    if [ -f "$WORK/manifest.before" ]; then cp "$WORK/manifest.before" "$MANIFEST"; else rm -f "$MANIFEST"; fi
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$KEEP_SHOTS"/ 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb matchbox-window-manager xdotool xprop wmctrl import convert identify xmessage; do
    command -v "$tool" >/dev/null || fail "missing $tool"
done

# --- Install ------------------------------------------------------------------
[ -f "$MANIFEST" ] && cp "$MANIFEST" "$WORK/manifest.before"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "install failed"; }
cp "$MANIFEST" "$WORK/manifest"

[ -x "$PREFIX/bin/krolan-vistre" ] || fail "no launcher on the path"
[ -x "$PREFIX/libexec/krolan-vistre/krolan-vistre" ] || fail "no game program"
for f in "$BUILD"/data/*; do
    cmp -s "$f" "$PREFIX/share/krolan-vistre/${f##*/}" || fail "data file ${f##*/} not installed"
done
[ -f "$PREFIX/share/krolan-vistre/.stamp" ] && fail "the build's stamp file was installed"
DESKTOP="$PREFIX/share/applications/krolan-vistre.desktop"
[ -f "$DESKTOP" ] || fail "no desktop entry"
for key in "Type=Application" "Name=Krolan Vistre" "Exec=krolan-vistre" "Icon=krolan-vistre" "Categories=Game;"; do
    grep -q "^$key" "$DESKTOP" || fail "desktop entry lacks $key"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$DESKTOP" || fail "desktop entry invalid"; fi
for size in 16 32 64 128 256; do
    icon="$PREFIX/share/icons/hicolor/${size}x$size/apps/krolan-vistre.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
done
# The window's icon and the desktop's are the same picture.
[ "$(compare -metric AE "$PREFIX/share/krolan-vistre/icon.png" \
    "$PREFIX/share/icons/hicolor/64x64/apps/krolan-vistre.png" null: 2>&1)" = "0" ] ||
    fail "the window icon differs from the desktop icon"

# --- Play through the launcher ---------------------------------------------------
. "$(dirname "$0")/lib/x_session.sh"
start_xvfb "$WORK" || { echo "FAIL: Xvfb did not start"; exit 1; }
if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
else
    echo "note: no openbox; window checks on the bare X server"
fi
export SDL_AUDIODRIVER=dummy
mkdir -p "$WORK/home/Pictures" "$WORK/elsewhere"
export HOME="$WORK/home"
unset XDG_PICTURES_DIR XDG_CONFIG_HOME

mean_rgb() {
    convert "$1" -crop "$2" +repage -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }
# A rectangle of the 320 x 200 picture as shown in a W x H capture that the
# 4:3 picture fills: "PX PY PW PH W H" -> crop geometry.
at() {
    echo "$(($3 * $5 / 320))x$(($4 * $6 / 200))+$(($1 * $5 / 320))+$(($2 * $6 / 200))"
}
# The title: the fiery logotype across the upper middle is mostly orange.
title_in() {  # file W H
    [ "$(colours "$1" "$(at 0 0 320 200 "$2" "$3")")" -gt 8 ] || return 1
    share=$(convert "$1" -crop "$(at 40 50 240 33 "$2" "$3")" +repage -fx '(r-b)>0.3' -format '%[fx:int(1000*mean)]' info:)
    [ "$share" -gt 50 ]
}
# The pause menu's "Resume" and "End Game": light text where the stage shows
# only its dark sky and towers.
pause_menu_in() {  # file W H
    light=$(convert "$1" -crop "$(at 118 114 80 34 "$2" "$3")" +repage -colorspace gray -fx 'u>0.75' -format '%[fx:int(1000*mean)]' info:)
    [ "$light" -gt 60 ]
}
geometry() { xdotool getwindowgeometry "$WID" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
wait_geometry() {
    i=0
    while [ $i -lt 30 ]; do
        [ "$(geometry)" = "$1" ] && return 0
        sleep 0.2
        i=$((i + 1))
    done
    return 1
}
alt_enter() { xdotool keydown alt keydown Return; sleep 0.15; xdotool keyup Return keyup alt; }
shot_window() { import -window "$WID" "$WORK/$1.png" 2>/dev/null; }
# Captures the window; with CROP, keeps only that part (the picture between
# the full screen's bars).
shot() {  # name [crop]
    shot_window "$1" || return 1
    [ -z "${2:-}" ] || convert "$WORK/$1.png" -crop "$2" +repage "$WORK/$1.png"
}
# Polls captures until CHECK passes; 20 s at most.
wait_for() {  # name check W H [crop]
    i=0
    while [ $i -lt 40 ]; do
        shot "$1" "${5:-}"
        $2 "$WORK/$1.png" "$3" "$4" && return 0
        sleep 0.5
        i=$((i + 1))
    done
    return 1
}

cd "$WORK/elsewhere" || fail "no scratch folder"
"$PREFIX/bin/krolan-vistre" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
# The renderer may replace the first window with one of another visual: take
# the window that is still there a moment after one appeared.
find_window() {
    i=0
    while [ $i -lt 50 ]; do
        for id in $(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null); do
            sleep 0.5
            xdotool getwindowgeometry "$id" >/dev/null 2>&1 && { echo "$id"; return 0; }
        done
        sleep 0.2
        i=$((i + 1))
    done
    return 1
}
WID=$(find_window)
[ -n "$WID" ] || { cat "$WORK/game.log"; fail "the launcher started no window"; }
xdotool windowfocus "$WID"
wait_geometry 1280x1024 || fail "does not start full screen: $(geometry)"
xprop -id "$WID" _NET_WM_ICON | head -1 | grep -q "64 x 64" || fail "no 64 x 64 window icon"

# Through the logo and opening to the title (Escape skips the opening).
sleep 3.5
press Escape
i=0
until wait_for title title_in 1280 960 1280x960+0+32; do
    i=$((i + 1)); [ $i -lt 2 ] || fail "the title is not on screen"
    press Escape
done

# Alt+Enter: a 960 x 720 window, still on the title.
alt_enter
wait_geometry 960x720 || fail "Alt+Enter did not make a 960 x 720 window: $(geometry)"
sleep 0.5
wait_for window-title title_in 960 720 || fail "the window does not show the title"

# Resized wide and low: the picture keeps its shape between black bars.
xdotool windowsize "$WID" 900 400
wait_geometry 900x400 || fail "the window cannot be resized: $(geometry)"
sleep 0.5
shot_window window-wide
[ "$(mean_rgb "$WORK/window-wide.png" 170x400+0+0)" = "0 0 0" ] || fail "no bar on the left"
[ "$(mean_rgb "$WORK/window-wide.png" 170x400+730+0)" = "0 0 0" ] || fail "no bar on the right"
convert "$WORK/window-wide.png" -crop 534x400+183+0 +repage "$WORK/window-wide-picture.png"
title_in "$WORK/window-wide-picture.png" 534 400 || fail "the resized window does not show the title in 4:3"

# F12: a numbered screenshot in ~/Pictures of the picture as presented.
press F12
i=0
while [ ! -s "$HOME/Pictures/krolan-vistre-0001.png" ] && [ $i -lt 25 ]; do sleep 0.2; i=$((i + 1)); done
SHOT="$HOME/Pictures/krolan-vistre-0001.png"
[ -s "$SHOT" ] || fail "F12 saved no screenshot in ~/Pictures"
[ "$(identify -format '%wx%h' "$SHOT")" = "1600x1200" ] || fail "screenshot is not 1600 x 1200"
title_in "$SHOT" 1600 1200 || fail "the screenshot does not show the title"
cp "$SHOT" "$WORK/screenshot.png"
press F12
i=0
while [ ! -s "$HOME/Pictures/krolan-vistre-0002.png" ] && [ $i -lt 25 ]; do sleep 0.2; i=$((i + 1)); done
[ -s "$HOME/Pictures/krolan-vistre-0002.png" ] || fail "the second screenshot did not get the next number"

# Back to full screen, and again to the window at the size it had.
alt_enter
if [ -n "$WM_PID" ]; then
    wait_geometry 1280x1024 || fail "Alt+Enter did not return to full screen: $(geometry)"
    wait_for full-again title_in 1280 960 1280x960+0+32 || fail "full screen again does not show the title"
else
    sleep 1
fi
alt_enter
wait_geometry 900x400 || fail "the window did not come back at its last size: $(geometry)"
xdotool windowsize "$WID" 960 720
wait_geometry 960x720 || fail "cannot size the window back"

# Play, then lose the focus to another window: the game pauses.
sleep 0.5
press Return
sleep 3
# The Enter that started the game is still held when the stage clears the
# keys, so it counts as a press there and closes the first pause menu at once.
# Open the menu once to use it up, and close it if it stayed.
press Escape
sleep 0.5
shot_window escape
pause_menu_in "$WORK/escape.png" 960 720 && press Escape
sleep 0.5
shot_window playing
pause_menu_in "$WORK/playing.png" 960 720 && fail "the pause menu shows before any focus change"
xmessage -geometry 300x60+0+0 "another program" &
MSG_PID=$!
MID=""
i=0
while [ -z "$MID" ] && [ $i -lt 50 ]; do
    MID=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1)
    sleep 0.2
    i=$((i + 1))
done
[ -n "$MID" ] || fail "no other window to take the focus"
xdotool windowactivate "$MID" 2>/dev/null || xdotool windowfocus "$MID"
sleep 1
xdotool windowactivate "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 0.5
wait_for paused pause_menu_in 960 720 || fail "losing the focus in the window did not pause"
kill $MSG_PID 2>/dev/null
MSG_PID=""

# The window manager's close ends the game normally.
if [ -z "$WM_PID" ]; then
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
fi
wmctrl -c "Krolan Vistre" || fail "wmctrl could not ask the window to close"
i=0
while kill -0 $GAME_PID 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
kill -0 $GAME_PID 2>/dev/null && fail "closing the window did not end the game"
wait $GAME_PID
CODE=$?
GAME_PID=""
[ $CODE -eq 0 ] || fail "closing the window ended with $CODE, expected 0"

# --- Uninstall --------------------------------------------------------------------
cmake -DMANIFEST="$WORK/manifest" -P "$SOURCE/packaging/uninstall.cmake" >"$WORK/uninstall.log" 2>&1 ||
    { cat "$WORK/uninstall.log"; fail "uninstall failed"; }
left=$(find "$PREFIX" ! -type d)
[ -z "$left" ] || fail "uninstall left files: $left"
[ -e "$PREFIX/share/krolan-vistre" ] && fail "uninstall left the data folder"
[ -e "$PREFIX/libexec/krolan-vistre" ] && fail "uninstall left the program folder"
echo "ok: installed, played through the launcher (full screen, window, resize, F12, focus pause, close), uninstalled"
