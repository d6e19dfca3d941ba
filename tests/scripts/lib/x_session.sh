# Shared by the scripts that run the real game in an X server. Source it.

# Starts Xvfb on a display number it picks itself (so scripts running side by
# side never race for one) and exports DISPLAY; sets XVFB_PID. $1: a scratch
# folder for the display number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    i=0
    while [ ! -s "$1/display" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    [ -s "$1/display" ] || return 1
    DISPLAY=":$(cat "$1/display")"
    export DISPLAY
}

# The game samples the keys every 14 ms: a tap shorter than that is never seen.
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

# The id of the game's visible window, waiting up to 10 s for it.
window_id() {
    i=0
    while [ $i -lt 50 ]; do
        id=$(xdotool search --onlyvisible --name '^Krolan Vistre$' 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
        i=$((i + 1))
    done
    return 1
}
