#!/bin/sh
# The controller path end to end, without a device: the real game (SDL) under
# Xvfb with one of SDL's virtual joysticks as its game controller. Its buttons
# and stick start a game, move the ship, fire and open the pause menu; it is
# unplugged while fire is held (the shot stops) and plugged in again (it fires
# again); and with the buttons rebound in a settings file, X fires and A does
# nothing. What the game polled is recorded as a demo, and krolan-replay plays
# that back to show what the game did with it.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
x_test "$1" xdotool import convert
DRIVER="$BUILD/krolan-pad-driver"
REPLAY="$BUILD/krolan-replay"
[ -x "$DRIVER" ] || fail "missing $DRIVER"
trap 'exec 3>&- 2>/dev/null; [ -n "${KEEP_DEMO:-}" ] && cp "$WORK"/*.keys "$KEEP_DEMO"/; end_x_session' EXIT
cd "$BUILD/data" || fail "no data folder"

# Starts the driver (settings file $2, demo $1) with a pipe for its commands.
start() {
    rm -f "$WORK/pad"
    mkfifo "$WORK/pad"
    "$DRIVER" --record "$WORK/$1" --settings "$2" <"$WORK/pad" 2>"$WORK/stderr" &
    GAME_PID=$!
    exec 3>"$WORK/pad"
    window_id >/dev/null || fail "no window appeared"
}
pad() { echo "$*" >&3; }
# The game reads the controller once a pass, and a busy machine may hold it
# off for longer than a tap: a button is held until the window shows what it
# did ("pad_hold_until SECONDS BUTTON COMMAND [ARG...]"), or until passes have
# gone by since it was set (passes_go_by).
pad_hold_until() {
    local seconds button status
    seconds=$1 button=$2
    shift 2
    pad button "$button" 1
    wait_until "$seconds" "$@"
    status=$?
    pad button "$button" 0
    return $status
}
# True once the game has drawn two new pictures since it was called: the pass
# that drew the second one read the controller after the call began. Only in
# play, where every drawn picture differs from the last (the stage scrolls).
passes_go_by() {
    import -window root "$WORK/pass.ppm" 2>/dev/null || return 1
    wait_until 60 _new_picture && wait_until 60 _new_picture
}
_new_picture() {
    local d
    import -window root "$WORK/pass-new.ppm" 2>/dev/null || return 1
    d=$(compare -metric AE "$WORK/pass.ppm" "$WORK/pass-new.ppm" null: 2>&1 | cut -d' ' -f1)
    mv "$WORK/pass-new.ppm" "$WORK/pass.ppm"
    case "$d" in
        0 | "" | *[!0-9.e+]*) return 1 ;;
    esac
}
# set_for SECONDS: what the pad was just set to stays so for SECONDS, and
# until the game has read it.
set_for() {
    sleep "$1"
    passes_go_by || fail "the game drew nothing new in play"
}
finish() {
    pad quit
    wait_until 60 gone $GAME_PID || fail "the game did not end at the quit"
    wait $GAME_PID
    GAME_PID=
    exec 3>&-
    grep -q "^krolan-vistre:" "$WORK/stderr" && { cat "$WORK/stderr"; fail "the game wrote to stderr"; }
}
# Into the stage: Start skips the opening (it does nothing on the logo and the
# title, so it is pressed until the title shows), then $1, held, chooses Game
# Start. Left alone for 20 s the title goes back to the logo: on a busy
# machine it may have done so before the script saw it, and then the button
# does nothing until the title comes round again. So it is let go and the
# title skipped to again; a button that does not choose fails every try.
title_shown() { shot_shows title title_on_screen; }
skip_to_title() { title_shown || pad_hold_until 3 start title_shown; }
into_stage() {
    end=$(($(date +%s) + 300))
    while :; do
        wait_until 120 skip_to_title || fail "the title did not come"
        pad button "$1" 1
        wait_screen 30 stage stage_on_screen && break
        pad button "$1" 0
        [ "$(date +%s)" -lt "$end" ] || fail "the stage did not begin"
    done
    pad button "$1" 0
    set_for 1.5                 # the ship glides in
}
# The passes of demo $1 whose line holds word $2 (e.g. "ctrl").
lines_with() { grep -v '^#' "$WORK/$1" | grep -E "( |^[0-9]+ )$2( |$)" ; }
# Krolan-replay's state of demo $1 at every pass, one JSON line each.
replay() { "$REPLAY" --data "$BUILD/data" --keys "$WORK/$1" --dump all; }
first_pass() { lines_with "$1" "$2" | head -1 | cut -d' ' -f1; }
# moved DEMO FROM TO AXIS SIGN: whether the ship's centre went along AXIS (1
# x, 2 y) the way SIGN (1 or -1) says from pass FROM to pass TO of the demo,
# or to the last pass before it was lost, if it was: a lost ship cannot move,
# and its replacement starts elsewhere. A ship lost at once shows nothing.
moved() {
    awk -v from="$2" -v to="$3" -v axis="$4" -v sign="$5" '
        match($0, /"pass":[0-9]+,/) { p = substr($0, RSTART + 7, RLENGTH - 8) + 0 }
        p < from || p > to || lost { next }
        !/"respawnDelay":0,/ { lost = 1; next }
        match($0, /"playerCenter":\[-?[0-9]+,-?[0-9]+\]/) {
            split(substr($0, RSTART + 16, RLENGTH - 17), c, ",")
            if (p == from) first = c[axis] + 0
            last = c[axis] + 0
            lastPass = p
        }
        END { exit (lastPass == "" || lastPass == from || sign * (last - first) > 0) ? 0 : 1 }' "$WORK/$1.json"
}
# Whether the ship fired (a shot, kind 70, or its muzzle flash, 73) within 40
# passes from pass $2 of demo $1.
fired_after() {
    awk -v from="$2" 'match($0, /"pass":[0-9]+/) {
        p = substr($0, RSTART + 7, RLENGTH - 7) + 0
        if (p >= from && p <= from + 40 && $0 ~ /"kind":7[03],/) found = 1
    } END { exit found ? 0 : 1 }' "$WORK/$1.json"
}

# --- The usual buttons ---------------------------------------------------------
printf '' >"$WORK/none.ini"
start usual.keys "$WORK/none.ini"
sleep 1
pad attach
into_stage y
pad axis leftx 30000; set_for 1.0; pad axis leftx 0; set_for 0.3
pad axis lefty -30000; set_for 0.6; pad axis lefty 0; set_for 0.3
pad button a 1; set_for 1.0; pad button a 0; set_for 0.3
# The pause menu. The first one may close again at once: the Enter that Y
# held over the stage's start stays latched, and the menu takes it (as it does
# from the keyboard); then Start is pressed again. The game reads the buttons
# once a pass, so each is held until the window shows what it did, and let go
# for a look at the window before it is pressed again.
menu_shown() { shot_shows menu pause_menu_on_screen; }
menu_gone() { ! shot_shows playing pause_menu_on_screen; }
open_menu() { menu_shown || pad_hold_until 3 start menu_shown; }
wait_until 60 open_menu || fail "Start did not open the pause menu"
pad_hold_until 30 y menu_gone || fail "Y did not resume"
pad button a 1; set_for 0.5
pad detach                      # unplugged while fire is held
set_for 0.6
pad attach
set_for 0.8
pad button a 1; set_for 0.5; pad button a 0; set_for 0.3
finish
D=usual.keys
for word in right up ctrl esc enter; do
    [ -n "$(lines_with $D $word)" ] || fail "the controller never held '$word'"
done
replay $D >"$WORK/$D.json" || fail "krolan-replay failed"

# The stick moved the ship: right while it leaned right, up while it leaned up.
r=$(first_pass $D right); r_end=$(grep -v '^#' "$WORK/$D" | awk -v p="$r" '$1 > p { print $1; exit }')
moved $D "$r" "$r_end" 1 1 || fail "the ship did not move right ($r..$r_end)"
u=$(first_pass $D up); u_end=$(grep -v '^#' "$WORK/$D" | awk -v p="$u" '$1 > p { print $1; exit }')
moved $D "$u" "$u_end" 2 -1 || fail "the ship did not move up ($u..$u_end)"
# A fired: shots (kind 70) in flight while it was held.
f=$(first_pass $D ctrl)
fired_after $D "$f" || fail "no shot after A at pass $f"
# Start opened the pause menu (one of the two presses leaves it open: the
# first may be closed at once by an Enter latched over the stage's start),
# and Y (choose) resumed.
e=
for p in $(lines_with $D esc | awk -v p="$f" '$1 > p { print $1 }'); do
    if grep "\"pass\":$((p + 10))," "$WORK/$D.json" | grep -q '"paused":1,'; then e=$p; break; fi
done
[ -n "$e" ] || fail "Start did not open the pause menu"
n=$(lines_with $D enter | awk -v p="$e" '$1 > p { print $1; exit }')
grep "\"pass\":$((n + 2))," "$WORK/$D.json" | grep -q '"paused":0,' || fail "Y did not resume"
# Unplugging let go of fire; after plugging in again A fires again.
[ "$(lines_with $D ctrl | wc -l)" -ge 3 ] || fail "fire was not held three times (before, at and after the unplug)"
grep -v '^#' "$WORK/$D" | awk -v p="$n" '$1 > p' | awk '
    /ctrl/ { if (state == 0) state = 1; else if (state == 2) state = 3 }
    !/ctrl/ { if (state == 1) state = 2 }
    END { exit state == 3 ? 0 : 1 }' || fail "fire did not stop at the unplug and start again after it"

# --- Rebound buttons ---------------------------------------------------------
printf '[controller]\na = none\nx = fire\nright_shoulder = none\nback = choose\n' >"$WORK/rebound.ini"
start rebound.keys "$WORK/rebound.ini"
sleep 1
pad attach
into_stage back                 # Back now chooses
pad button a 1; set_for 0.8; pad button a 0; set_for 0.3
pad button x 1; set_for 0.8; pad button x 0; set_for 0.3
finish
D=rebound.keys
[ -n "$(lines_with $D enter)" ] || fail "Back did not stand for choose when rebound"
[ "$(lines_with $D ctrl | wc -l)" -eq 1 ] || fail "with A unbound and X on fire, fire was held $(lines_with $D ctrl | wc -l) times, expected once"
replay $D >"$WORK/$D.json" || fail "krolan-replay failed"
f=$(first_pass $D ctrl)
fired_after $D "$f" || fail "no shot after X at pass $f"
echo "ok: stick moved the ship, A fired, Start paused, Y resumed, unplug and replug, rebound X fired and A did not"
