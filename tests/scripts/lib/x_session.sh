# Shared by the scripts that run the real game in an X server. Source it.
#
# Every check here waits for the state it checks: it polls until the state is
# there or its deadline has passed, so a busy machine makes a run slower, never
# wrong. The deadlines are generous, since they are reached only on a failure.
# The helpers keep their variables local (dash, bash and busybox sh all have
# `local`), so they nest.

# What a script started (the game, the window manager, the X server), ended
# at its exit by end_x_session with the captures kept (keep_shots) and the
# scratch folder $WORK removed: `trap end_x_session EXIT`.
GAME_PID=""
WM_PID=""
XVFB_PID=""
end_x_session() {
    for p in $GAME_PID $WM_PID $XVFB_PID; do kill "$p" 2>/dev/null; done
    keep_shots "$WORK"
    rm -rf "$WORK"
}

# wait_until SECONDS COMMAND [ARG...]: runs COMMAND every 0.2 s until it
# succeeds, for SECONDS at most (and at least once). The status of the last try.
wait_until() {
    local end
    end=$(($(date +%s) + $1))
    shift
    while :; do
        "$@" && return 0
        [ "$(date +%s)" -lt "$end" ] || return 1
        sleep 0.2
    done
}

# True once process $1 has ended (a child that ended and was not waited for
# yet counts as ended).
gone() {
    kill -0 "$1" 2>/dev/null || return 0
    [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" = "Z" ]
}

# True once process $1 catches SIGTERM: its handler is in place, so the
# signal asks it to end in order rather than killing it outright.
catches_term() {
    local mask
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
    [ -n "$mask" ] && [ $((0x${mask#"${mask%????}"} & 0x4000)) -ne 0 ]
}

# Starts Xvfb on a display number it picks itself (so scripts running side by
# side never race for one) and exports DISPLAY; sets XVFB_PID. $1: a scratch
# folder for the display number. With -noreset the server does not reset when
# its last client goes, as it would after the check here that it answers:
# whoever connects during a reset is turned away.
# The game keeps a replay of every game played under the data home: in a
# test that is $1/share (a script may name its own), never the real one.
start_xvfb() {
    XDG_DATA_HOME="$1/share"
    export XDG_DATA_HOME
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 30 test -s "$1/display" || return 1
    DISPLAY=":$(cat "$1/display")"
    export DISPLAY
    wait_until 30 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

# True when a window manager has taken the screen: the root window names its
# check window (the EWMH way), and that window exists.
wm_running() {
    local id
    id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$id" ] && xprop -id "$id" >/dev/null 2>&1
}

# start_wm COMMAND [ARG...]: starts a window manager and waits until it runs;
# sets WM_PID. Its output goes to $WM_LOG when set.
start_wm() {
    "$@" >"${WM_LOG:-/dev/null}" 2>&1 &
    WM_PID=$!
    wait_until 60 wm_running
}

# The game samples the keys once a pass: a tap can be missed when the machine
# is busy. Use it for keys the game reads as events (Alt+Enter, F12), and
# hold_until where the game reads whether a key is down.
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

# hold_until SECONDS KEY COMMAND [ARG...]: holds KEY down until COMMAND
# succeeds (SECONDS at most), then lets it go. The status of COMMAND. The
# game sees the key go up only if it looks while the key is up: leave some
# time (a look at the window) before holding the same key again.
hold_until() {
    local seconds key status
    seconds=$1
    key=$2
    shift 2
    xdotool keydown "$key"
    wait_until "$seconds" "$@"
    status=$?
    xdotool keyup "$key"
    return $status
}

# The id of the game's visible window, waiting up to 120 s for it (a busy machine
# may take long to start the game: loading its data and the sound font).
window_id() {
    wait_until 120 _visible_window && echo "$VISIBLE_WINDOW"
}
_visible_window() {
    VISIBLE_WINDOW=$(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | head -1)
    [ -n "$VISIBLE_WINDOW" ]
}

# True when the window manager lists the game's window (so it can be asked
# to close it).
wm_lists_game() {
    wmctrl -l 2>/dev/null | grep -q ' Krolan Vistre$'
}

# close_game PID: asks the window manager to close the game's window, then
# waits until the game has ended. Fails with a message on stdout.
close_game() {
    wait_until 30 wm_lists_game || { echo "the window manager does not list the game's window"; return 1; }
    wait_until 30 wmctrl -c "Krolan Vistre" || { echo "wmctrl could not ask the window to close"; return 1; }
    wait_until 30 gone "$1" || { echo "closing the window did not end the game"; return 1; }
}

# A rectangle of the 320 x 200 picture as shown W x H pixels large, OX, OY
# from the capture's corner: "PX PY PW PH W H [OX OY]" -> crop geometry.
at() {
    echo "$(($3 * $5 / 320))x$(($4 * $6 / 200))+$(($1 * $5 / 320 + ${7:-0}))+$(($2 * $6 / 200 + ${8:-0}))"
}

# The picture checks below take any file ImageMagick reads. Captures are
# best kept as PPM files: uncompressed, they are written and read several
# times faster than PNG, which counts on a busy machine.

# Mean colour of a region of a picture as "r g b" (0..255).
mean_rgb() {
    convert "$1" -crop "$2" +repage -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Number of distinct colours in a region.
colours() {
    convert "$1" -crop "$2" +repage -format '%k' info:
}
# Share, in thousandths, of a region's pixels that are orange (red more than
# 30% above blue): the title's logotype and the menu arrows are, little else
# is. (Red less blue, through the channels rather than a slow -fx.)
orange() {
    convert "$1" -crop "$2" +repage -channel RGB -separate -delete 1 -compose minus_src -composite \
        -threshold 30% -format '%[fx:int(1000*mean)]' info:
}
# Share, in thousandths, of a region's pixels that are light (grey above 75%).
light() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 75% -format '%[fx:int(1000*mean)]' info:
}
# keep_shots FOLDER: with KEEP_SHOTS set, copies the captures in FOLDER there
# as PNG files.
keep_shots() {
    [ -n "${KEEP_SHOTS:-}" ] || return 0
    for f in "$1"/*.ppm "$1"/*.png; do
        [ -f "$f" ] || continue
        name=${f##*/}
        convert "$f" "$KEEP_SHOTS/${name%.*}.png" 2>/dev/null
    done
}

# shot_shows NAME CHECK: one capture of the screen into $WORK/NAME.png, and
# CHECK (a function of the file) on it.
shot_shows() {
    import -window root "$WORK/$1.png" 2>/dev/null && "$2" "$WORK/$1.png"
}
# wait_screen SECONDS NAME CHECK: captures until CHECK passes, SECONDS at
# most; between tries $WAIT_NUDGE runs when set (a press that moves the game on).
wait_screen() {
    local end
    end=$(($(date +%s) + $1))
    while :; do
        shot_shows "$2" "$3" && return 0
        [ "$(date +%s)" -lt "$end" ] || return 1
        [ -n "${WAIT_NUDGE:-}" ] && $WAIT_NUDGE
        sleep 0.25
    done
}

# The title on the 1280 x 960 picture from row 32: the fiery logotype across
# the upper middle, a good share of its pixels orange.
title_on_screen() {
    [ "$(orange "$1" 960x160+160+272)" -gt 50 ]
}

# The stage: its HUD's first weapon slot, lit cyan, near the top left.
stage_on_screen() {
    [ "$(convert "$1" -crop 40x30+450+50 +repage -scale 1x1\! -format '%[fx:(b > r + 0.2 && g > r + 0.1) ? 1 : 0]' info:)" = 1 ]
}

# The F1 panel on the 1280 x 960 picture from row 32: its steel-blue rule
# down the left of its box (the picture's column 20, four pixels wide), the
# whole way.
panel_on_screen() {
    [ "$(convert "$1" -crop 2x600+81+200 +repage -scale 1x1\! -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = "96,120,160" ]
}

# The stage's pause menu on a picture that fills W x H from OX, OY ("FILE
# [W H OX OY]", the 1280 x 960 picture from row 32 when not given): "Resume"
# and "End Game" in light text where the stage shows only its dark sky and
# towers, and the orange arrow left of "Resume".
pause_menu_on_screen() {
    local w h ox oy
    w=${2:-1280} h=${3:-960} ox=${4:-0} oy=${5:-32}
    [ "$(light "$1" "$(at 118 114 80 34 "$w" "$h" "$ox" "$oy")")" -gt 60 ] &&
        [ "$(orange "$1" "$(at 98 114 16 14 "$w" "$h" "$ox" "$oy")")" -gt 40 ]
}

# press_until SECONDS KEY COMMAND [ARG...]: for keys the game reads as window
# events, where holding would repeat them: presses KEY, and again each time
# COMMAND has not succeeded within 10 s of a press (the press went to a
# window that did not have the focus yet), for SECONDS at most. A key that
# toggles (F1) gets there too: a press that undid a slow one is followed by
# another. The status of COMMAND.
press_until() {
    local end seconds key
    seconds=$1
    key=$2
    shift 2
    end=$(($(date +%s) + seconds))
    while :; do
        press "$key"
        wait_until 10 "$@" && return 0
        [ "$(date +%s)" -lt "$end" ] || return 1
    done
}

# enter_stage [SECONDS]: from the logo, the opening or the title into the
# stage with the keyboard: Escape (held a while, then let go for a look) until
# the title shows, then Return held until the stage shows. Left alone for 20 s
# the title goes back to the logo; on a busy machine it may have done so
# before the script saw it, and then Return does nothing until the title
# comes round again: it is let go and the title skipped to again.
enter_stage() {
    local end
    end=$(($(date +%s) + ${1:-300}))
    while :; do
        wait_until 120 title_or_escape || return 1
        hold_until 30 Return shot_shows stage stage_on_screen && return 0
        [ "$(date +%s)" -lt "$end" ] || return 1
    done
}
# title_or_escape [NAME]: true when the title shows (captured as NAME), else
# Escape held until it does, 3 s at most (the opening takes a press, not a
# held key: between tries the key is up while the window is looked at).
title_or_escape() {
    shot_shows "${1:-title}" title_on_screen || hold_until 3 Escape shot_shows "${1:-title}" title_on_screen
}

# The start the real-window scripts share. Source this file, define fail()
# (the script's report of a failure: "FAIL: ..." and whatever it adds), then:
#   x_test BUILD TOOL...
# x_scratch BUILD; each TOOL checked, with what the session needs, or the
# script ends saying which is missing; then x_session.
x_test() {
    x_scratch "$1"
    shift
    need_tools Xvfb xdpyinfo xprop matchbox-window-manager "$@"
    x_session
}

# x_scratch BUILD: BUILD made absolute, GAME the game in it, and a scratch
# folder $WORK, removed at the exit by end_x_session (a script that wants
# more done at its exit sets its own trap, ending with end_x_session).
x_scratch() {
    BUILD="$(cd "$1" && pwd)" || exit 1
    GAME="$BUILD/krolan-vistre"
    WORK="$(mktemp -d)"
    trap end_x_session EXIT
}

# need_tools TOOL...: ends the script with "missing TOOL" for the first one
# that is not on the path.
need_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
    done
}

# An X server with a window manager on it (matchbox, no title bars; its
# output in $WM_LOG, told when it does not start), then x_home.
x_session() {
    start_xvfb "$WORK" || fail "Xvfb did not start"
    WM_LOG="$WORK/wm.log"
    start_wm matchbox-window-manager -use_titlebar no ||
        fail "the window manager did not start: $(cat "$WM_LOG")"
    x_home
}

# The game silent, its home and settings under $WORK, never the real ones:
# $SETTINGS is where its settings file goes.
x_home() {
    export SDL_AUDIODRIVER=dummy HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"
    SETTINGS="$XDG_CONFIG_HOME/krolan-vistre/settings.ini"
    mkdir -p "$HOME"
}

# start_game ARG...: the game started with ARG... (in the folder the script
# is in), its stderr into $WORK/stderr and its id in GAME_PID, and its window
# waited for; false when none came.
start_game() {
    "$GAME" "$@" 2>"$WORK/stderr" &
    GAME_PID=$!
    window_id >/dev/null
}
