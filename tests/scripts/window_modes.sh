#!/bin/sh
# The window the player asks for, in a real X server under openbox, under
# matchbox (which keeps every window as large as the screen) and with no
# window manager: --window and "mode = window" give a window that is not full
# screen, the picture fills the window's drawable (only the 4:3 letterbox is
# black), Alt+Enter switches both ways, F1 names the mode that is on, and a
# size the player drags the window to is kept for the next start. Then the
# start-up without a display and without a sound device.
# KEEP_SHOTS=DIR keeps the captures.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL ($WM): $*"; exit 1; }
WM=setup

x_scratch "$1"
need_tools Xvfb xdpyinfo xprop xwininfo openbox matchbox-window-manager xdotool import convert
x_home
cd "$BUILD/data" || fail "no data folder"

# --- What a capture of the game's window shows -------------------------------

# The game's window: the last visible one of its name (SDL may make its window
# again when the renderer starts, so the id is looked up at every use).
game_window() {
    xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | tail -1
}
# "W H" of a window's inside.
window_size() {
    xwininfo -id "$1" 2>/dev/null | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'
}
is_full_screen() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}
# Sets BOX_X BOX_Y BOX_W BOX_H: the largest 4:3 box centred in W x H.
picture_box() {
    if [ $(($1 * 3)) -ge $(($2 * 4)) ]; then
        BOX_H=$2
        BOX_W=$((($2 * 4 + 1) / 3))
    else
        BOX_W=$1
        BOX_H=$((($1 * 3 + 2) / 4))
    fi
    BOX_X=$((($1 - BOX_W) / 2))
    BOX_Y=$((($2 - BOX_H) / 2))
}
# A strip of the picture, PX PY PW PH in the 320 x 200 picture's pixels, as a
# crop geometry of the current box; a strip one picture pixel wide or high is
# cut to the middle screen pixel of it, which the smoothing leaves pure.
strip() {
    local x y w h
    x=$((BOX_X + ($1 * BOX_W + BOX_W / 2) / 320))
    y=$((BOX_Y + ($2 * BOX_H + BOX_H / 2) / 200))
    w=$(($3 * BOX_W / 320))
    h=$(($4 * BOX_H / 200))
    [ "$3" -eq 1 ] && w=1
    [ "$4" -eq 1 ] && h=1
    [ "$3" -eq 1 ] || x=$((BOX_X + $1 * BOX_W / 320))
    [ "$4" -eq 1 ] || y=$((BOX_Y + $2 * BOX_H / 200))
    echo "${w}x${h}+${x}+${y}"
}
near() { [ "$1" -ge $(($2 - 12)) ] && [ "$1" -le $(($2 + 12)) ]; }
# True when a region's mean colour is the panel's steel-blue rule.
is_rule() {
    local rgb
    rgb=$(mean_rgb "$1" "$2") || return 1
    set -- $rgb
    near "$1" 96 && near "$2" 120 && near "$3" 160
}
# panel_fills FILE W H: the F1 panel's rule runs where the picture, scaled to
# fill W x H in its 4:3 box, puts it: columns 20 and 299, rows 4 and 195; and
# the bars outside the box are black.
panel_fills() {
    picture_box "$2" "$3"
    is_rule "$1" "$(strip 20 10 1 180)" && is_rule "$1" "$(strip 299 10 1 180)" &&
        is_rule "$1" "$(strip 30 4 260 1)" && is_rule "$1" "$(strip 30 195 260 1)" || return 1
    if [ "$BOX_Y" -gt 0 ]; then
        [ "$(mean_rgb "$1" "${BOX_W}x${BOX_Y}+${BOX_X}+0")" = "0 0 0" ] || return 1
    fi
    if [ "$BOX_X" -gt 0 ]; then
        [ "$(mean_rgb "$1" "${BOX_X}x${BOX_H}+0+${BOX_Y}")" = "0 0 0" ] || return 1
    fi
    return 0
}
# The mode the panel names on its Display row: "Window" ends where the longer
# "Full screen" still has letters.
panel_mode() {
    if [ "$(light "$1" "$(strip 186 44 30 8)")" -gt 0 ]; then echo full; else echo window; fi
}
# capture_panel NAME: captures the game's window into $WORK/NAME.ppm and sets
# SHOT and SHOT_W SHOT_H; true when the panel fills it.
capture_panel() {
    local id size
    id=$(game_window)
    [ -n "$id" ] || return 1
    SHOT="$WORK/$WM-$1.ppm"
    # A window SDL has just replaced can leave import waiting for good.
    timeout 30 import -window "$id" "$SHOT" 2>/dev/null || return 1
    size=$(identify -format '%w %h' "$SHOT" 2>/dev/null) || return 1
    set -- $size
    SHOT_W=$1
    SHOT_H=$2
    panel_fills "$SHOT" "$SHOT_W" "$SHOT_H"
}
# wait_panel NAME: F1 until the panel fills the window (the first press may
# come before the window has the focus, or the panel is open already).
wait_panel() {
    capture_panel "$1" || press_until 90 F1 capture_panel "$1"
}
panel_closed() { ! capture_panel "$1"; }

# The game started with ARG..., what it says on stderr added to what the
# runs before it said, and its window waited for.
run_game() {
    "$GAME" "$@" 2>>"$WORK/stderr" &
    GAME_PID=$!
    window_id >/dev/null || fail "no window appeared ($*)"
}
stop_game() {
    kill "$GAME_PID"
    wait "$GAME_PID"
    local code=$?
    GAME_PID=""
    [ $code -eq 0 ] || fail "the game ended with $code on SIGTERM"
}
start_session() {
    WM=$1
    # A server of its own for each window manager, in a folder of its own.
    mkdir -p "$WORK/x-$WM"
    start_xvfb "$WORK/x-$WM" || { kill "$XVFB_PID" 2>/dev/null; start_xvfb "$WORK/x-$WM"; } ||
        fail "Xvfb did not start"
    WM_LOG="$WORK/wm-$WM.log"
    case $WM in
        openbox) start_wm openbox --config-file /dev/null --sm-disable || fail "openbox did not start" ;;
        matchbox) start_wm matchbox-window-manager -use_titlebar no || fail "matchbox did not start" ;;
        none) ;;
    esac
    rm -rf "$WORK/config"
}
end_session() {
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    WM_PID=""
    XVFB_PID=""
}

# window_ok NAME: the window is not full screen, the panel fills it and says
# "Window"; under matchbox the window is the screen's size, elsewhere the
# default three times the picture (or $1's size when given as W H).
window_ok() {
    wait_panel "$1" || fail "$1: the panel does not fill the window (capture $SHOT_W x $SHOT_H)"
    id=$(game_window)
    is_full_screen "$id" && fail "$1: the window is full screen"
    want=${2:-960 720}
    [ "$WM" = matchbox ] && want="1280 1024"
    [ "$(window_size "$id")" = "$want" ] || fail "$1: the window is $(window_size "$id"), expected $want"
    [ "$(panel_mode "$SHOT")" = window ] || fail "$1: the panel does not say Window"
}

for wm in openbox matchbox none; do
    start_session $wm

    # --window, with no settings file: a window; nothing is written.
    run_game --window
    window_ok window-option
    stop_game
    [ -e "$SETTINGS" ] && fail "--window wrote the settings file"

    # mode = window in the settings file: the same.
    mkdir -p "$(dirname "$SETTINGS")"
    printf '[window]\nmode = window\n' >"$SETTINGS"
    run_game
    window_ok window-setting
    stop_game
    rm -f "$SETTINGS"

    # The usual start: full screen (a window manager is needed to be told).
    run_game
    wait_panel full || fail "full screen: the panel does not fill the screen"
    [ "$(panel_mode "$SHOT")" = full ] || fail "full screen: the panel does not say Full screen"
    [ "$SHOT_W $SHOT_H" = "1280 1024" ] || [ "$WM" = none ] ||
        fail "full screen: the window is $SHOT_W x $SHOT_H"
    if [ "$WM" != none ]; then
        is_full_screen "$(game_window)" || fail "full screen: the window is not marked full screen"
    fi
    # Alt+Enter to a window, the panel closed.
    press Escape
    wait_until 30 panel_closed closed || fail "Escape did not close the panel"
    xdotool key alt+Return
    wait_until 30 sh -c "! xprop -id $(game_window) _NET_WM_STATE | grep -q FULLSCREEN" ||
        fail "Alt+Enter did not leave full screen"
    window_ok alt-enter-window
    # And back.
    press Escape
    wait_until 30 panel_closed closed-again || fail "Escape did not close the panel"
    xdotool key alt+Return
    if [ "$WM" != none ]; then
        wait_until 30 is_full_screen "$(game_window)" || fail "Alt+Enter did not go full screen again"
    fi
    wait_panel alt-enter-full || fail "full screen again: the panel does not fill the window"
    [ "$(panel_mode "$SHOT")" = full ] || fail "full screen again: the panel does not say Full screen"
    stop_game

    # A size the player drags the window to: the picture follows, and the next
    # start comes back in it.
    if [ "$WM" = openbox ]; then
        run_game --window
        window_ok before-resize
        xdotool windowsize "$(game_window)" 800 600
        wait_until 30 capture_panel resized || fail "the picture did not follow the window to 800 x 600"
        [ "$SHOT_W $SHOT_H" = "800 600" ] || fail "the window is $SHOT_W x $SHOT_H after the resize"
        stop_game
        grep -qx 'window_size = 800x600' "$SETTINGS" 2>/dev/null ||
            fail "the size was not saved: $(cat "$SETTINGS" 2>/dev/null)"
        run_game --window
        window_ok resized-again "800 600"
        stop_game
    fi
    end_session
done
WM=none

# --- No display: a clear failure at once ---------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
wait_until 60 gone "$GAME_PID" || fail "without a display the game did not end"
wait "$GAME_PID"
CODE=$?
GAME_PID=""
[ $CODE -eq 1 ] || fail "without a display the game ended with $CODE, expected 1"
grep -qx 'krolan-vistre: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)' \
    "$WORK/err" || fail "without a display it said: $(cat "$WORK/err")"

# --- No sound device: one line, and the game plays on ----------------------------
start_session none
: >"$WORK/stderr"
export SDL_AUDIODRIVER=no-such-driver
run_game --window
export SDL_AUDIODRIVER=dummy
wait_panel no-sound || fail "without a sound device the game did not show its panel"
stop_game
grep -q "^krolan-vistre: no sound device (.*); playing without sound$" "$WORK/stderr" ||
    fail "without a sound device it said: $(cat "$WORK/stderr")"
end_session
echo "ok: --window, mode = window, full screen and Alt+Enter under openbox, matchbox and no" \
    "window manager; a dragged size kept; no display exits 1; no sound device plays on"
