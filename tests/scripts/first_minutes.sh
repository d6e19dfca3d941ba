#!/bin/sh
# A new player's first minutes with the real build in a real X server: started
# from a folder that is not its data folder it finds its data and shows the
# title; F12 says where it saved; "Quit Game" ends with code 0; --data naming
# an empty folder stops the start with code 1, a box and a line on stderr that
# name the folder; SIGTERM ends the game with code 0, in a window and without
# an X display (SDL's offscreen driver) alike.
set -u
BUILD="$(cd "$1" && pwd)"
GAME="$BUILD/krolan-vistre"
WORK="$(mktemp -d)"
WM_PID=""
XVFB_PID=""
GAME_PID=""
trap 'kill $GAME_PID $WM_PID $XVFB_PID 2>/dev/null; [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$KEEP_SHOTS"/; rm -rf "$WORK"' EXIT

. "$(dirname "$0")/lib/x_session.sh"
need_tools Xvfb matchbox-window-manager xdotool wmctrl import convert
fail() { echo "FAIL: $*"; [ -s "$WORK/err" ] && sed 's/^/  stderr: /' "$WORK/err"; exit 1; }

# Polls until the command succeeds; $1 is the deadline in tenths of a second
# of wall time, however long each try takes.
poll() {
    end=$(($(date +%s%N) / 100000000 + $1)); shift
    until "$@"; do
        [ $(($(date +%s%N) / 100000000)) -lt "$end" ] || return 1
        sleep 0.1
    done
}
# An ended game is a zombie until it is waited for: look at its state.
stopped() {
    state=$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}
# Sets CODE to the game's exit code once it has ended, within 30 s (255 and
# killed when it did not end).
wait_for_exit() {
    if poll 300 stopped; then
        wait "$GAME_PID"
        CODE=$?
    else
        kill -9 "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null
        CODE=255
    fi
    GAME_PID=""
}
# True once the game catches SIGTERM, SIGINT and SIGHUP (its handlers are in).
catches_stop_signals() {
    mask=$(awk '/^SigCgt/ {print $2}' "/proc/$GAME_PID/status" 2>/dev/null)
    [ -n "$mask" ] && [ $((0x$mask & 0x4003)) -eq $((0x4003)) ]
}

# --- Without an X display: SIGTERM under the offscreen driver -----------------
export SDL_AUDIODRIVER=dummy
mkdir "$WORK/elsewhere" "$WORK/empty" "$WORK/home" "$WORK/home/Pictures"
export HOME="$WORK/home"
unset XDG_PICTURES_DIR XDG_CONFIG_HOME
cd "$WORK/elsewhere" || fail "no scratch folder"
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$GAME" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
poll 400 catches_stop_signals || fail "the offscreen game never got going"
kill -TERM "$GAME_PID"
wait_for_exit
[ "$CODE" -eq 0 ] || fail "SIGTERM without a display ended with $CODE, expected 0"
grep -qi "sanitizer\|segmentation" "$WORK/err" && fail "the offscreen tear-down crashed"

# --- In a window -------------------------------------------------------------
start_xvfb "$WORK" || fail "Xvfb did not start"
start_wm() {
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    WM_PID=$!
}
start_wm
# Ready once it answers as a window manager; one that died on the way is
# started again.
wm_ready() {
    kill -0 "$WM_PID" 2>/dev/null || start_wm
    wmctrl -m >/dev/null 2>&1
}
poll 600 wm_ready || fail "the window manager did not start"

mean_rgb() {
    convert "$1" -crop "$2" +repage -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }
shot() { import -window root "$WORK/$1.png" 2>/dev/null; }
logo_shown() {
    shot logo && [ "$(mean_rgb "$WORK/logo.png" 1280x20+0+0)" = "0 0 0" ] &&
        [ "$(colours "$WORK/logo.png" 640x480+320+272)" -gt 4 ]
}
title_shown() {
    shot title && [ "$(colours "$WORK/title.png" 1280x960+0+32)" -gt 8 ] || return 1
    # The fiery logotype across the upper middle: a good share of orange pixels.
    share=$(convert "$WORK/title.png" -crop 960x160+160+272 +repage -scale 25% -fx '(r-b)>0.3' -format '%[fx:int(1000*mean)]' info:)
    [ "$share" -gt 50 ] && [ "$(colours "$WORK/title.png" 400x120+440+580)" -gt 3 ]
}
# Escape skips the opening once it has begun; until the title shows, press again.
skip_to_title() {
    press Escape
    title_shown
}

# Started from a folder without data: the data beside the executable is found.
"$GAME" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
window_id >/dev/null || fail "no window appeared when started from another folder"
poll 400 logo_shown || fail "started from another folder, the logo is not on screen"
poll 900 skip_to_title || fail "started from another folder, the title is not on screen"

# F12 prints where the screenshot went.
SHOT="$HOME/Pictures/krolan-vistre-0001.png"
press F12
said_where() { grep -qx "Screenshot saved to $SHOT" "$WORK/out"; }
poll 300 said_where || fail "F12 did not say where it saved (stdout: $(cat "$WORK/out"))"
[ -s "$SHOT" ] || fail "F12 named $SHOT but it is not there"

# Quit Game ends with code 0. The cursor starts on Game Start.
# The cursor (it blinks) stands left of "Quit Game" once Down is seen. The
# title reads held keys once a pass, so each key is held until the game has
# done what it does. Left alone for 20 s the title goes back to the logo: on
# a busy machine it may have done so before the script looked, and then the
# title is skipped to again and Down held again.
quit_chosen() { title_shown && [ "$(colours "$WORK/title.png" 48x48+386+780)" -gt 2 ]; }
down_on_title() { skip_to_title && hold_until 20 Down quit_chosen; }
poll 1800 down_on_title || fail "Down did not move the cursor to Quit Game"
hold_until 30 Return stopped
wait_for_exit
[ "$CODE" -eq 0 ] || fail "Quit Game ended with $CODE, expected 0"

# --data on an empty folder: a box, a line on stderr naming it, code 1.
"$GAME" --data "$WORK/empty" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
named_on_stderr() { grep -q "^  $WORK/empty\$" "$WORK/err"; }
poll 300 named_on_stderr || fail "--data on an empty folder did not name it on stderr"
grep -q -- "--data" "$WORK/err" || fail "the message does not say how to fix it"
box_shown() { wmctrl -l | grep -q " Krolan Vistre\$"; }
poll 300 box_shown || fail "no message box appeared for the missing data"
running_until_box_closed() { ! stopped; }
running_until_box_closed || fail "the game did not wait for the box to be read"
# Closing the box (as its OK would) lets the game end.
close_box() { stopped || { wmctrl -c "Krolan Vistre" >/dev/null 2>&1; false; }; }
poll 300 close_box || fail "the message box did not close"
wait_for_exit
[ "$CODE" -eq 1 ] || fail "--data on an empty folder ended with $CODE, expected 1"

# SIGTERM in a window ends the game as closing it does.
"$GAME" >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
window_id >/dev/null || fail "no window appeared for the SIGTERM run"
poll 300 catches_stop_signals || fail "the game does not catch SIGTERM"
poll 400 logo_shown || fail "the logo is not on screen before SIGTERM"
kill -TERM "$GAME_PID"
wait_for_exit
[ "$CODE" -eq 0 ] || fail "SIGTERM in a window ended with $CODE, expected 0"

echo "ok: title from another folder, F12 path on stdout, Quit Game 0, --data empty 1, SIGTERM 0 (X and offscreen)"
