#!/bin/sh
# Figures of the real SDL build in a real X server (Xvfb with a small window
# manager, SDL_AUDIODRIVER=dummy): start-up to the first presented frame and to
# the soundfont loaded, logic steps and drawn frames per second over a stretch
# of play, CPU time of the audio thread while the stage song and the effects
# play, and peak resident memory. Once as built, once with vsync forced on.
#
#   scripts/measure_sdl.sh BUILD_DIR [SECONDS]
#
# The counts come from a shim preloaded into the game (measure_sdl_shim.c):
# the game polls all 256 keys once per logic step, and presents once per drawn
# frame. Nothing here is a test; it prints figures.
set -u
BUILD="$(cd "$1" && pwd)"
RUN_SECONDS="${2:-30}"
HERE="$(cd "$(dirname "$0")" && pwd)"
GAME="$BUILD/krolan-vistre"
WORK="$(mktemp -d)"
trap 'kill $WM_PID $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

cc -O2 -shared -fPIC -o "$WORK/shim.so" "$HERE/measure_sdl_shim.c" -ldl || exit 1

. "$HERE/../tests/scripts/lib/x_session.sh"
start_xvfb "$WORK" || { echo "FAIL: Xvfb did not start"; exit 1; }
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

measure "as built"
measure "vsync forced on" SDL_RENDER_VSYNC=1
measure "software renderer" SDL_RENDER_DRIVER=software
measure "small soundfont" KROLAN_SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2
measure "music off" KROLAN_SOUNDFONT=
