#!/bin/sh
# Figures of the real SDL build in a real X server (Xvfb with a small window
# manager, SDL_AUDIODRIVER=dummy): start-up to the first presented frame and to
# the soundfont loaded, logic steps and drawn frames per second over a stretch
# of play, CPU time of the audio thread while the stage song and the effects
# play, and peak resident memory. Once as built, once with vsync forced on.
#
#   scripts/measure_sdl.sh BUILD_DIR [SECONDS]
#   scripts/measure_sdl.sh BUILD_DIR [SECONDS] title
#
# With "title": the game's main thread on the title screen against Chocolate
# Doom's title loop (Debian's chocolate-doom with freedoom, windowed, in the
# same X server just after), CPU as a share of one core from
# /proc/PID/task/TID/stat; the game's logic steps per second; and how late its
# steps start against the 14 ms grid they are meant to keep (median, 99th
# percentile and worst), from the shim's "pass" lines.
#
# The counts come from a shim preloaded into the game (measure_sdl_shim.c):
# the game polls all 256 keys once per logic step, and presents once per drawn
# frame. Nothing here is a test; it prints figures.
set -u
BUILD="$(cd "$1" && pwd)"
RUN_SECONDS="${2:-30}"
MODE="${3:-play}"
HERE="$(cd "$(dirname "$0")" && pwd)"
GAME="$BUILD/krolan-vistre"
WORK="$(mktemp -d)"
trap 'kill $WM_PID $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

cc -O2 -shared -fPIC -o "$WORK/shim.so" "$HERE/measure_sdl_shim.c" -ldl || exit 1

. "$HERE/../tests/scripts/lib/x_session.sh"
# MEASURE_SCREEN=WxH picks a smaller X screen, so that presenting (the
# software GL rasteriser scaling the picture to full screen) costs less and
# the frame clock itself shows.
if [ -n "${MEASURE_SCREEN:-}" ]; then
    Xvfb -displayfd 3 -screen 0 "${MEASURE_SCREEN}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    i=0
    while [ ! -s "$WORK/display" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    DISPLAY=":$(cat "$WORK/display")"
    export DISPLAY
else
    start_xvfb "$WORK" || { echo "FAIL: Xvfb did not start"; exit 1; }
fi
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
WM_PID=$!
sleep 1
export SDL_AUDIODRIVER=dummy
TICK=$(getconf CLK_TCK)

# utime + stime of one thread, in clock ticks (fields 14 and 15 after the name).
thread_ticks() {
    sed 's/^.*) //' "/proc/$1/task/$2/stat" | awk '{print $12 + $13}'
}

# The thread of the game that runs the audio callback (SDL names it SDLAudioP<n>).
audio_thread() {
    for t in /proc/$1/task/*; do
        case "$(cat "$t/comm")" in SDLAudioP*) basename "$t"; return 0 ;; esac
    done
    return 1
}

# "tid name ticks" for every thread of a process.
all_threads() {
    for t in /proc/$1/task/*; do
        echo "$(basename "$t") $(tr ' ' '_' <"$t/comm") $(thread_ticks "$1" "$(basename "$t")")"
    done
}

# measure LABEL [ENV=VALUE ...]
measure() {
    label=$1; shift
    log="$WORK/$label.log"
    start=$(date +%s%N)
    (cd "$BUILD/data" && exec /usr/bin/time -v -o "$WORK/$label.time" \
        env "$@" KROLAN_MEASURE_OUT="$log" LD_PRELOAD="$WORK/shim.so" "$GAME") &
    TIME_PID=$!
    i=0
    while ! GAME_PID=$(pgrep -n -P $TIME_PID krolan-vistre) && [ $i -lt 50 ]; do
        sleep 0.1; i=$((i + 1))
    done
    # The attract cycle to the stage: Escape skips the opening, Enter starts.
    sleep 3.5
    press Escape
    sleep 2
    press Return
    sleep 1
    xdotool keydown ctrl
    sleep 3
    from=$(date +%s%N)
    tid=$(audio_thread "$GAME_PID") || tid=""
    a0=0; [ -n "$tid" ] && a0=$(thread_ticks "$GAME_PID" "$tid")
    p0=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null)
    all_threads "$GAME_PID" >"$WORK/threads0"
    sleep "$RUN_SECONDS"
    to=$(date +%s%N)
    a1=0; [ -n "$tid" ] && a1=$(thread_ticks "$GAME_PID" "$tid")
    p1=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null)
    all_threads "$GAME_PID" >"$WORK/threads1"
    xdotool keyup ctrl
    wmctrl -c "Krolan Vistre"
    wait $TIME_PID
    code=$?

    awk -v start="$start" -v from="$from" -v to="$to" -v label="$label" \
        -v a="$((a1 - a0))" -v p="$((p1 - p0))" -v tick="$TICK" -v code="$code" '
        $1 == "loaded" { loaded = $2 }
        $1 == "first-present" { first = $2 }
        $1 == "sfload-begin" { sfb = $2 }
        $1 == "sfload-end" { sfe = $2 }
        $1 == "tick" && $2 >= from && t0 == "" { t0 = $2; s0 = $3; f0 = $4 }
        $1 == "tick" && $2 <= to { t1 = $2; s1 = $3; f1 = $4 }
        END {
            secs = (t1 - t0) / 1e9
            printf "%s: exit code %d\n", label, code
            printf "  start-up: process start to first presented frame %.1f ms (shim loaded at %.1f ms)\n", (first - start) / 1e6, (loaded - start) / 1e6
            if (sfe != "") printf "  soundfont: loaded from %.1f ms to %.1f ms after start (%.1f ms)\n", (sfb - start) / 1e6, (sfe - start) / 1e6, (sfe - sfb) / 1e6
            printf "  over %.2f s of play: %.2f logic steps/s, %.2f drawn frames/s\n", secs, (s1 - s0) / 256 / secs, (f1 - f0) / secs
            span = (to - from) / 1e9
            printf "  audio thread: %.2f%% of a core; whole process %.2f%% of a core\n", 100 * a / tick / span, 100 * p / tick / span
        }' "$log"
    grep -E "Maximum resident set size|Elapsed" "$WORK/$label.time" | sed 's/^\s*/  /'
    # Where the CPU time went: the busiest threads over the stretch.
    awk -v span="$(( (to - from) / 1000000 ))" -v tick="$TICK" '
        NR == FNR { before[$1] = $3; next }
        { d = $3 - before[$1]; if (d > 0) printf "  thread %s: %.1f%% of a core\n", $2, 100 * d / tick / (span / 1000) }
    ' "$WORK/threads0" "$WORK/threads1" | sort -k3 -rn | head -6
}

# Main-thread CPU (utime + stime of the thread whose id is the process id) in
# clock ticks.
main_ticks() { thread_ticks "$1" "$1"; }

title_vs_peer() {
    log="$WORK/title.log"
    (cd "$BUILD/data" && exec env KROLAN_MEASURE_OUT="$log" LD_PRELOAD="$WORK/shim.so" "$GAME") &
    GAME_PID=$!
    window_id >/dev/null || { echo "FAIL: no game window"; return 1; }
    # Logo, then Escape skips the opening; the title stays while a key resets
    # its count (Down now, Up halfway).
    sleep 3.5
    press Escape
    sleep 2.5
    press Down
    sleep 1
    from=$(date +%s%N)
    c0=$(main_ticks $GAME_PID)
    p0=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
    sleep $((RUN_SECONDS / 2))
    press Up
    sleep $((RUN_SECONDS - RUN_SECONDS / 2))
    to=$(date +%s%N)
    c1=$(main_ticks $GAME_PID)
    p1=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
    import -window root "$WORK/title.png" 2>/dev/null && echo "  (screenshot at the end: $(convert "$WORK/title.png" -format '%k colours' info:))"
    wmctrl -c "Krolan Vistre"
    wait $GAME_PID
    echo "krolan-vistre on the title, $RUN_SECONDS s (exit code $?):"
    span_ns=$((to - from))
    awk -v c="$((c1 - c0))" -v p="$((p1 - p0))" -v tick="$TICK" -v span="$span_ns" 'BEGIN {
        printf "  main thread %.2f%% of a core; whole process %.2f%% of a core\n", 100 * c / tick / (span / 1e9), 100 * p / tick / (span / 1e9) }'
    # Lateness against the grid: step k is due at t0 + 14 ms * k, where t0 is
    # the earliest start the steps allow (the clock keeps its phase: a late
    # step's overrun is carried, never dropped).
    awk -v from="$from" -v to="$to" '$1 == "pass" && $2 >= from && $2 <= to { t[n++] = $2 }
        END {
            min = 1e30
            for (k = 0; k < n; k++) { d[k] = t[k] - t[0] - 14e6 * k; if (d[k] < min) min = d[k] }
            for (k = 0; k < n; k++) printf "%.4f\n", (d[k] - min) / 1e6
            if (n > 1) printf "rate %d %.6f\n", n, (t[n - 1] - t[0]) / 1e9 > "/dev/stderr"
        }' "$log" 2>"$WORK/rate" | sort -n >"$WORK/late"
    read -r _ steps secs <"$WORK/rate"
    awk -v steps="$steps" -v secs="$secs" '{ late[NR] = $1 }
        END {
            printf "  %d logic steps in %.3f s: %.3f steps/s (goal 71.43)\n", steps, secs, (steps - 1) / secs
            printf "  step start lateness: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                late[int(NR * 0.5) + 1], late[int(NR * 0.99) + 1], late[NR]
        }' "$WORK/late"

    # The peer: Chocolate Doom's title loop (title picture and demos), windowed.
    command -v /usr/games/chocolate-doom >/dev/null || { echo "chocolate-doom is not installed"; return 0; }
    mkdir -p "$WORK/doomhome"
    HOME="$WORK/doomhome" /usr/games/chocolate-doom -iwad /usr/share/games/doom/freedoom1.wad \
        -window -geometry 640x480 -nosound >/dev/null 2>&1 &
    DOOM_PID=$!
    sleep 4
    c0=$(main_ticks $DOOM_PID)
    p0=$(awk '{print $14 + $15}' "/proc/$DOOM_PID/stat")
    from=$(date +%s%N)
    sleep "$RUN_SECONDS"
    to=$(date +%s%N)
    c1=$(main_ticks $DOOM_PID)
    p1=$(awk '{print $14 + $15}' "/proc/$DOOM_PID/stat")
    import -window root "$WORK/doom.png" 2>/dev/null
    kill $DOOM_PID
    wait $DOOM_PID 2>/dev/null
    echo "chocolate-doom (freedoom1.wad) title loop, $RUN_SECONDS s, same X server:"
    awk -v c="$((c1 - c0))" -v p="$((p1 - p0))" -v tick="$TICK" -v span="$((to - from))" 'BEGIN {
        printf "  main thread %.2f%% of a core; whole process %.2f%% of a core\n", 100 * c / tick / (span / 1e9), 100 * p / tick / (span / 1e9) }'
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/title.png" "$WORK/doom.png" "$KEEP_SHOTS"/
}

if [ "$MODE" = title ]; then
    title_vs_peer
    exit
fi

measure "as built"
measure "vsync forced on" SDL_RENDER_VSYNC=1
measure "software renderer" SDL_RENDER_DRIVER=software
measure "small soundfont" KROLAN_SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2
measure "music off" KROLAN_SOUNDFONT=
