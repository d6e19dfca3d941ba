#!/bin/sh
# Under Xvfb, whose GL is Mesa's software rasteriser, the present thread
# scales the pictures itself and puts them into the window: the F1 panel
# (its text still, over the moving title) is the picture GL's two passes give
# (KROLAN_PRESENT_GL=1), within two levels a channel, at 1280 x 1024 and in a
# 700 x 500 window with its bars beside the picture; and while the panel
# stands, GL's rasteriser threads do no work at all.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() {
    echo "FAIL: $*"
    keep_shots "$WORK"
    exit 1
}

x_scratch "$1"
need_tools Xvfb xdpyinfo xprop matchbox-window-manager xdotool wmctrl import convert compare
start_xvfb "$WORK" || fail "Xvfb did not start"
x_home
mkdir -p "${SETTINGS%/*}"
cd "$BUILD/data" || fail "no data folder"

# CPU ticks of the game's GL rasteriser threads together.
raster_ticks() {
    for t in /proc/$GAME_PID/task/*; do
        case "$(cat "$t/comm" 2>/dev/null)" in
            llvmpipe*) sed 's/^.*) //' "$t/stat" | awk '{print $12 + $13}' ;;
        esac
    done | awk '{ s += $1 } END { print s + 0 }'
}

# A capture of the game's window alone (none while it has no visible window:
# import would wait for a click on one).
capture() {
    local id
    id=$(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | tail -1)
    [ -n "$id" ] && timeout 30 import -window "$id" "$WORK/$1.ppm" 2>/dev/null
}
# The panel's rule in capture $1, wherever the picture's box lies (W H X Y):
# the middle screen column of the picture's column 20, rows 20 to 179, which
# the smoothing leaves pure.
panel_at() {
    local geometry
    geometry="1x$(($3 * 160 / 200))+$(($4 + (20 * $2 + $2 / 2) / 320))+$(($5 + 20 * $3 / 200))"
    [ "$(convert "$1" -crop "$geometry" +repage -scale 1x1\! \
        -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = "96,120,160" ]
}

# shot_of LABEL GEOMETRY [ENV...]: the game (under GEOMETRY's window manager
# setting) shows the F1 panel; its capture goes to $WORK/LABEL.ppm.
shot_of() {
    label=$1
    shift
    env "$@" "$GAME" >"$WORK/$label.out" 2>&1 &
    GAME_PID=$!
    window_id >/dev/null || fail "$label: no game window"
    press_until 120 F1 panel_shown "$label" || fail "$label: no F1 panel"
    sleep 1
    capture "$label" || fail "$label: no capture"
    if [ "$label" = processor ] || [ "$label" = processor-window ]; then
        r0=$(raster_ticks)
        sleep 3
        r1=$(raster_ticks)
        [ "$r1" -eq "$r0" ] || fail "$label: GL's rasteriser threads worked ($r0 -> $r1 ticks)"
    fi
    close_game "$GAME_PID" >/dev/null || kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

panel_shown() { capture "$1-panel" && panel_here "$WORK/$1-panel.ppm"; }

# Full screen 1280 x 1024: the picture in 1280 x 960 from row 32.
panel_here() { panel_at "$1" 1280 960 0 32; }
WM_LOG="$WORK/wm.log"
start_wm matchbox-window-manager -use_titlebar no || fail "no window manager"
shot_of processor
shot_of gl KROLAN_PRESENT_GL=1
# same_panel WHAT A B W H X Y: the panel's inside right of its glowing arrow
# (the picture's columns 44 to 295, rows 8 to 191; the title moves behind the
# rest) in two captures whose
# picture box is W x H at X, Y differs by two levels at most (65535 a level
# in the comparison's own scale is 257).
same_panel() {
    local what crop diff
    what=$1
    crop=$(at 44 8 252 184 "$4" "$5" "$6" "$7")
    for f in "$2" "$3"; do convert "$WORK/$f.ppm" -crop "$crop" +repage "$WORK/$f-inside.ppm"; done
    diff=$(compare -metric PAE "$WORK/$2-inside.ppm" "$WORK/$3-inside.ppm" null: 2>&1 | sed 's/ .*//')
    [ "${diff%.*}" -le 514 ] || fail "$what: the panels differ by $diff of 65535 somewhere"
}
same_panel "full screen" processor gl 1280 960 0 32
[ "$(convert "$WORK/processor.ppm" -crop 1280x32+0+0 +repage -format '%[fx:int(255*maxima)]' info:)" = 0 ] ||
    fail "full screen: the bar above the picture is not black"

# A 700 x 500 window with no window manager: the box 667 x 500 from x = 16.
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null
WM_PID=""
printf '[window]\nmode = window\nwindow_size = 700x500\n' >"$SETTINGS"
panel_here() { panel_at "$1" 667 500 16 0; }
shot_of processor-window
shot_of gl-window KROLAN_PRESENT_GL=1
[ "$(identify -format '%w %h' "$WORK/processor-window.ppm")" = "700 500" ] ||
    fail "window: the capture is $(identify -format '%w %h' "$WORK/processor-window.ppm")"
same_panel window processor-window gl-window 667 500 16 0
[ "$(convert "$WORK/processor-window.ppm" -crop 16x500+0+0 +repage -format '%[fx:int(255*maxima)]' info:)" = 0 ] ||
    fail "window: the bar beside the picture is not black"
echo "picture on the processor: full screen and window as GL draws them"
