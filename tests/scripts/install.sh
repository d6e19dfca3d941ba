#!/bin/sh
# Installs into a scratch prefix and plays the installed game through its
# launcher from another folder in a real X server: full screen at start with
# the window icon set, Alt+Enter to a 960 x 720 window (the title staying up:
# the Enter of Alt+Enter never reaches the menu), resizing letterboxed, F12
# saving a screenshot into ~/Pictures, back to full screen and to the window
# size last used, focus lost in the window pausing play, the window manager's
# close ending the game; then uninstalls and finds nothing left.
#
# The window checks need a desktop window manager that lets windows have their
# own size and honours full-screen requests: openbox. Every check waits for the
# state it checks (see lib/x_session.sh).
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
    keep_shots "$WORK"
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdpyinfo openbox xdotool xprop wmctrl import convert identify compare xmessage; do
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
start_xvfb "$WORK" || fail "Xvfb did not start"
WM_LOG="$WORK/wm.log"
start_wm openbox --sm-disable || fail "the window manager did not start: $(cat "$WM_LOG")"
export SDL_AUDIODRIVER=dummy
mkdir -p "$WORK/home/Pictures" "$WORK/elsewhere"
export HOME="$WORK/home"
unset XDG_PICTURES_DIR XDG_CONFIG_HOME

# The title: the fiery logotype across the upper middle is mostly orange.
title_in() {  # file W H [OX OY]: the picture fills W x H from OX, OY
    [ "$(orange "$1" "$(at 40 50 240 33 "$2" "$3" "${4:-0}" "${5:-0}")")" -gt 50 ] &&
        [ "$(colours "$1" "$(at 0 0 320 200 "$2" "$3" "${4:-0}" "${5:-0}")")" -gt 8 ]
}
# The title's orange arrow left of "Game Start" ($1 = 0) or "Quit Game" (1).
cursor_in() {  # line file W H [OX OY]
    [ "$(orange "$2" "$(at 92 $((138 + 16 * $1)) 20 14 "$3" "$4" "${5:-0}" "${6:-0}")")" -gt 50 ] &&
        [ "$(orange "$2" "$(at 92 $((154 - 16 * $1)) 20 14 "$3" "$4" "${5:-0}" "${6:-0}")")" -lt 10 ]
}
geometry() { xdotool getwindowgeometry "$WID" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
wait_geometry() { wait_until 30 geometry_is "$1"; }
alt_enter() { xdotool keydown alt keydown Return; sleep 0.15; xdotool keyup Return keyup alt; }
# Captures the game's window as $WORK/NAME.ppm.
shot() { import -window "$WID" "$WORK/$1.ppm" 2>/dev/null; }

# What the window shows now, at each size the script gives it. A check of the
# full screen looks at the picture between its bars (1280 x 960 from row 32).
title_full() { shot title && title_in "$WORK/title.ppm" 1280 960 0 32; }
title_window() { shot window-title && title_in "$WORK/window-title.ppm" 960 720; }
not_title_window() { shot stage && ! title_in "$WORK/stage.ppm" 960 720; }
# The cursor on line $1 of the title, as the window shows it now: full
# screen, 960 x 720 or 900 x 400.
cursor_shown() {
    shot cursor || return 1
    case "$(geometry)" in
        1280x1024) cursor_in "$1" "$WORK/cursor.ppm" 1280 960 0 32 ;;
        960x720) cursor_in "$1" "$WORK/cursor.ppm" 960 720 ;;
        900x400) cursor_in "$1" "$WORK/cursor.ppm" 534 400 183 0 ;;
        *) return 1 ;;
    esac
}
# How many pixels of the picture's upper part (above where the pause menu
# stands) changed between two captures of the window 0.3 s apart. Play scrolls
# the sky and the towers; the pause menu stops everything but its arrow.
changed() {
    shot "$1-a" && sleep 0.3 && shot "$1" || return 1
    convert "$WORK/$1-a.ppm" -crop "$(at 0 20 320 90 960 720)" +repage "$WORK/$1-a.ppm"
    convert "$WORK/$1.ppm" -crop "$(at 0 20 320 90 960 720)" +repage "$WORK/$1-b.ppm"
    compare -metric AE -fuzz 2% "$WORK/$1-a.ppm" "$WORK/$1-b.ppm" null: 2>&1 | cut -d' ' -f1
}
paused_window() {
    moved=$(changed paused) && [ "$moved" = "0" ] && pause_menu_on_screen "$WORK/paused.ppm" 960 720 0 0
}
playing_window() {
    moved=$(changed playing) && [ "$moved" -gt 100 ] 2>/dev/null
}
# Resized wide and low, the picture keeps its shape between black bars.
letterboxed_wide() {
    shot window-wide || return 1
    [ "$(mean_rgb "$WORK/window-wide.ppm" 170x400+0+0)" = "0 0 0" ] &&
        [ "$(mean_rgb "$WORK/window-wide.ppm" 170x400+730+0)" = "0 0 0" ] &&
        title_in "$WORK/window-wide.ppm" 534 400 183 0
}
# A screenshot file written whole (a PNG file ends with its IEND chunk),
# 1600 x 1200.
screenshot_done() {
    tail -c 12 "$1" 2>/dev/null | grep -q IEND &&
        [ "$(identify -format '%wx%h' "$1" 2>/dev/null)" = "1600x1200" ]
}
focused_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Gives the focus to window $1 and waits until it has it.
focus() { wait_until 20 _focus "$1"; }
_focus() {
    focused_is "$1" && return 0
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    false
}
# Only while the game is inactive does its main thread block waiting for
# window messages (in poll) and use no processor time at all: then it has seen
# the focus go. Five looks over a second.
waiting_for_messages() {
    case "$(cat "/proc/$GAME_PID/task/$GAME_PID/wchan" 2>/dev/null)" in
        *poll*) return 0 ;;
        *) return 1 ;;
    esac
}
main_thread_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/task/$GAME_PID/stat" 2>/dev/null; }
inactive() {
    ticks=$(main_thread_ticks)
    for look in 1 2 3 4; do
        waiting_for_messages || return 1
        sleep 0.25
    done
    waiting_for_messages && [ "$(main_thread_ticks)" = "$ticks" ]
}

cd "$WORK/elsewhere" || fail "no scratch folder"
"$PREFIX/bin/krolan-vistre" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
# The launcher execs the game (its start may be slow on a busy machine). The
# renderer may replace the first window with one of another visual: the window
# that shows the logo is the one to keep.
game_window() {
    WID=$(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | head -1)
    [ -n "$WID" ] && shot first &&
        [ "$(colours "$WORK/first.ppm" "$(at 80 40 160 120 1280 960 0 32)")" -gt 4 ] &&
        [ "$(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | head -1)" = "$WID" ]
}
wait_until 120 game_window || { cat "$WORK/game.log"; fail "the launcher started no window showing the game"; }
focus "$WID" || fail "the game's window does not take the focus"
wait_geometry 1280x1024 || fail "does not start full screen: $(geometry)"
has_icon() { xprop -id "$WID" _NET_WM_ICON 2>/dev/null | head -1 | grep -q "64 x 64"; }
wait_until 10 has_icon || fail "no 64 x 64 window icon"

# Through the logo and the opening to the title: Escape, held across the logo
# or pressed again, skips the opening.
skip_to_title() { title_full || hold_until 3 Escape title_full; }
wait_until 60 skip_to_title || fail "the title is not on screen"

# The title as the window shows it now, at any size the script gives it.
title_shown() {
    case "$(geometry)" in
        1280x1024) title_full ;;
        960x720) title_window ;;
        900x400) letterboxed_wide ;;
        *) return 1 ;;
    esac
}
# Left alone for 20 s the title goes back to the logo: moving the cursor
# down and up again starts its time again. Each arrow is held until the
# window shows the cursor where it took it. On a busy machine the title may
# have run out its time before the script looked (it goes back to the logo
# and Down does nothing): then it is skipped to again and the arrows tried
# again; a title whose arrows do not work fails every try.
arrows_move_cursor() {
    title_shown || hold_until 3 Escape title_shown || return 1
    hold_until 20 Down cursor_shown 1 && hold_until 20 Up cursor_shown 0
}
keep_title() { wait_until 180 arrows_move_cursor; }
keep_title || fail "the arrows do not move the title's cursor"

# Alt+Enter: a 960 x 720 window, still on the title.
alt_enter
wait_geometry 960x720 || fail "Alt+Enter did not make a 960 x 720 window: $(geometry)"
wait_until 20 title_window || fail "the window does not show the title"

xdotool windowsize "$WID" 900 400
wait_geometry 900x400 || fail "the window cannot be resized: $(geometry)"
wait_until 20 letterboxed_wide || fail "the resized window does not show the title in 4:3 between bars"

keep_title || fail "the arrows do not move the title's cursor in the resized window"

# F12: a numbered screenshot in ~/Pictures of the picture as presented.
SHOT="$HOME/Pictures/krolan-vistre-0001.png"
press F12
wait_until 20 screenshot_done "$SHOT" || fail "F12 saved no 1600 x 1200 screenshot in ~/Pictures"
title_in "$SHOT" 1600 1200 || fail "the screenshot does not show the title"
cp "$SHOT" "$WORK/screenshot.png"
press F12
wait_until 20 screenshot_done "$HOME/Pictures/krolan-vistre-0002.png" ||
    fail "the second screenshot did not get the next number"
# The title's time starts again before the steps that look for it.
keep_title || fail "the arrows do not move the title's cursor after the screenshots"

# Back to full screen, and again to the window at the size it had.
alt_enter
wait_geometry 1280x1024 || fail "Alt+Enter did not return to full screen: $(geometry)"
wait_until 20 title_full || fail "full screen again does not show the title"
alt_enter
wait_geometry 900x400 || fail "the window did not come back at its last size: $(geometry)"
xdotool windowsize "$WID" 960 720
wait_geometry 960x720 || fail "cannot size the window back"
wait_until 20 cursor_shown 0 || fail "the window does not show the title's cursor on Game Start"

# Play: Enter on "Game Start" leaves the title.
hold_until 20 Return not_title_window || fail "Enter on Game Start did not start the game"
# The pause menu opens with Escape and closes with Escape. An Enter still
# held when the stage began may close the first one at once: press again.
# The game sees a key go up only if it is up when the game looks, so a key is
# pressed again only after a look at the window with the key up.
open_pause_menu() { paused_window || hold_until 3 Escape paused_window; }
wait_until 30 open_pause_menu || fail "Escape does not open the pause menu"
close_pause_menu() { playing_window || hold_until 3 Escape playing_window; }
wait_until 30 close_pause_menu || fail "Escape does not close the pause menu"

# Lose the focus to another window: the game pauses, and shows its pause menu
# when it has the focus again.
xmessage -geometry 300x60+0+0 "another program" &
MSG_PID=$!
message_window() { MID=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1); [ -n "$MID" ]; }
wait_until 20 message_window || fail "no other window to take the focus"
# The window system reports a focus change only once the focus has stayed put
# for a moment: give the focus back only after the game has seen it go. Each
# try is checked by the pause menu; a game that never pauses fails them all.
focus_pauses() {
    focus "$MID" || return 1
    wait_until 20 inactive
    focus "$WID" || return 1
    wait_until 10 paused_window
}
tries=0
until focus_pauses; do
    tries=$((tries + 1))
    [ $tries -lt 3 ] || fail "losing the focus in the window did not pause"
done
kill $MSG_PID 2>/dev/null
MSG_PID=""

# The window manager's close ends the game normally.
why=$(close_game "$GAME_PID") || fail "$why"
wait "$GAME_PID"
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
