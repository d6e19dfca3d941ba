#!/bin/sh
# Figures of the real SDL build in a real X server (Xvfb with a small window
# manager, SDL_AUDIODRIVER=dummy): start-up to the first presented frame and to
# the soundfont loaded, logic steps and drawn frames per second over a stretch
# of play, CPU time of the audio thread while the stage song and the effects
# play, and peak resident memory. Once as built, once with present = immediate.
#
#   scripts/measure_sdl.sh BUILD_DIR [SECONDS]
#   scripts/measure_sdl.sh BUILD_DIR [SECONDS] peer
#
# With "peer" (or "title"), for each X screen of MEASURE_SIZES (640x480 and
# 1280x1024), in one X server per size with matchbox: the game on its title
# screen, then Chocolate Doom's title loop (Debian's chocolate-doom with
# freedoom1.wad, -window -geometry SIZE -nosound), SECONDS each: CPU of the
# main thread and of the whole process (all threads: the software GL ones
# too) as shares of a core from /proc/PID/task/TID/stat; the game's logic
# steps per second; pictures drawn and presented per second, the peer's
# presents counted the same way. Then the game's input-to-picture latency over
# LATENCY_PRESSES (100) presses of Down and Up, sent from one X connection
# (measure_keys.c): from the moment a key is sent to the present of the first
# picture drawn after the pass that read it (median, 99th percentile, worst).
# GAME_ENV adds settings to the game's environment (GAME_NOTE names them).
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
# the frame clock itself shows. (The peer mode starts an X server per size.)
if [ "$MODE" = peer ] || [ "$MODE" = title ]; then
    :
elif [ -n "${MEASURE_SCREEN:-}" ]; then
    Xvfb -displayfd 3 -screen 0 "${MEASURE_SCREEN}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    i=0
    while [ ! -s "$WORK/display" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    DISPLAY=":$(cat "$WORK/display")"
    export DISPLAY
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
else
    start_xvfb "$WORK" || { echo "FAIL: Xvfb did not start"; exit 1; }
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
fi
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
        $1 == "tick" && $2 >= from && t0 == "" { t0 = $2; s0 = $5; f0 = $4 }
        $1 == "tick" && $2 <= to { t1 = $2; s1 = $5; f1 = $4 }
        END {
            secs = (t1 - t0) / 1e9
            printf "%s: exit code %d\n", label, code
            printf "  start-up: process start to first presented frame %.1f ms (shim loaded at %.1f ms)\n", (first - start) / 1e6, (loaded - start) / 1e6
            if (sfe != "") printf "  soundfont: loaded from %.1f ms to %.1f ms after start (%.1f ms)\n", (sfb - start) / 1e6, (sfe - start) / 1e6, (sfe - sfb) / 1e6
            printf "  over %.2f s of play: %.2f logic steps/s that were not late, %.2f frames presented/s\n", secs, (s1 - s0) / secs, (f1 - f0) / secs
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
process_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# cpu_line MAIN_TICKS PROCESS_TICKS SPAN_NS: the two as shares of one core.
cpu_line() {
    awk -v c="$1" -v p="$2" -v tick="$TICK" -v span="$3" 'BEGIN {
        printf "  main thread %.1f%% of a core; whole process %.2f cores\n", 100 * c / tick / (span / 1e9), p / tick / (span / 1e9) }'
}

# presents_per_s LOG FROM TO: SDL_RenderPresent calls a second between the
# shim's "tick" lines nearest FROM and TO (ns).
presents_per_s() {
    awk -v from="$2" -v to="$3" '$1 == "tick" && $2 >= from && t0 == "" { t0 = $2; f0 = $4 }
        $1 == "tick" && $2 <= to { t1 = $2; f1 = $4 }
        END { if (t1 > t0) printf "%.1f", (f1 - f0) / ((t1 - t0) / 1e9); else printf "?" }' "$1"
}

# rates: the game's logic steps, pictures drawn and pictures presented a
# second between $from and $to, from $log and $trace.
rates() {
    # Steps: every step that is not late ends with a sleep to a deadline 14 ms
    # after the last one's, so the deadlines count the steps, late ones too.
    awk -v from="$from" -v to="$to" '$1 == "wait" && $3 >= from && $3 <= to {
            if (n++ == 0) { d0 = $2; w0 = $3 } d1 = $2; w1 = $3 }
        END { steps = (d1 - d0) / 14e6; if (w1 > w0) printf "  %.2f logic steps/s (goal 71.43), ", steps / ((w1 - w0) / 1e9) }' "$log"
    awk -v from="$from" -v to="$to" '$1 == "post" && $3 >= from && $3 <= to { n++ }
        END { printf "%.1f pictures drawn/s, ", n / ((to - from) / 1e9) }' "$trace"
    echo "$(presents_per_s "$log" "$from" "$to") presented/s"
}

# game_run PRESENT: the game with present = PRESENT on the title, its
# input-to-picture latency there, then in play.
game_run() {
    present=$1
    log="$WORK/game-$size-$present.log"
    trace="$WORK/trace-$size-$present.log"
    config="$WORK/config-$present"
    mkdir -p "$config/krolan-vistre"
    echo "present = $present" >"$config/krolan-vistre/settings.ini"
    (cd "$BUILD/data" && exec env XDG_CONFIG_HOME="$config" KROLAN_SOUNDFONT= \
        KROLAN_MEASURE_OUT="$log" KROLAN_PRESENT_TRACE="$trace" LD_PRELOAD="$WORK/shim.so" \
        ${GAME_ENV:-} "$GAME") &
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
    p0=$(process_ticks $GAME_PID)
    sleep $((RUN_SECONDS / 2))
    press Up
    sleep $((RUN_SECONDS - RUN_SECONDS / 2))
    to=$(date +%s%N)
    c1=$(main_ticks $GAME_PID)
    p1=$(process_ticks $GAME_PID)
    echo "krolan-vistre on the title, present = $present ($GAME_NOTE):"
    cpu_line $((c1 - c0)) $((p1 - p0)) $((to - from))
    rates

    # Input to picture: Down and Up in turn, at uneven moments. For each press:
    # the first pass after the game took the key from its queue reads it; the
    # first picture handed over after that is the first drawn after the read;
    # the figure is from the moment the key was sent to the end of the first
    # present of that picture or a newer one.
    keys_in="$WORK/keys-in"
    rm -f "$keys_in"
    mkfifo "$keys_in"
    "$WORK/keys" <"$keys_in" >"$WORK/sent-$size.log" &
    KEYS_PID=$!
    exec 4>"$keys_in"
    k=0
    while [ $k -lt "$LATENCY_PRESSES" ]; do
        if [ $((k % 2)) -eq 0 ]; then echo Down >&4; else echo Up >&4; fi
        sleep "0.$((150 + (k * 37) % 100))"
        k=$((k + 1))
    done
    exec 4>&-
    wait $KEYS_PID
    sleep 0.5
    # (Each kind of line comes from one thread, in the order of its times.)
    cat "$WORK/sent-$size.log" "$log" "$trace" | awk '
        $1 == "sent" { sent[++ns] = $2; next }
        $1 == "key" { key[++nk] = $2; next }
        $1 == "post" { pn++; post_t[pn] = $3; post_n[pn] = $2; next }
        $1 == "present" { rn++; pres_t[rn] = $3; pres_n[rn] = $2; next }
        END {
            j = 1; p = 1; r = 1
            for (i = 1; i <= ns; i++) {
                while (j <= nk && key[j] < sent[i]) j++
                if (j > nk) break
                while (p <= pn && post_t[p] <= key[j]) p++
                if (p > pn) break
                while (r <= rn && (pres_n[r] < post_n[p] || pres_t[r] < post_t[p])) r++
                if (r > rn) break
                printf "%.3f %.3f\n", (pres_t[r] - sent[i]) / 1e6, (key[j] - sent[i]) / 1e6
                j++
            }
        }' >"$WORK/latency-$size"
    sort -n "$WORK/latency-$size" | awk -v hz="${REFRESH_HZ:-60}" '{ l[NR] = $1; q += $2 }
        END {
            if (NR == 0) { print "  input to picture: no presses matched"; exit }
            printf "  input to picture over %d presses: median %.1f ms, 99th percentile %.1f ms, worst %.1f ms", NR, l[int(NR * 0.5) + 1], l[int(NR * 0.99) + 1], l[NR]
            printf " (key sent to taken from the queue: mean %.1f ms)\n", q / NR
        }'
    # Then play: Enter starts the stage (Up first: a press the game missed
    # may have left the cursor on Quit Game), the ship fires and stays put.
    press Up
    sleep 0.3
    press Return
    sleep 4
    xdotool keydown ctrl
    sleep 1
    from=$(date +%s%N)
    c0=$(main_ticks $GAME_PID)
    p0=$(process_ticks $GAME_PID)
    sleep "$RUN_SECONDS"
    to=$(date +%s%N)
    c1=$(main_ticks $GAME_PID)
    p1=$(process_ticks $GAME_PID)
    xdotool keyup ctrl
    echo "krolan-vistre in play, present = $present:"
    cpu_line $((c1 - c0)) $((p1 - p0)) $((to - from))
    rates
    close_game $GAME_PID >/dev/null 2>&1 || kill $GAME_PID 2>/dev/null
    wait $GAME_PID 2>/dev/null

}

# One screen size, the game and then the peer in the same X server: CPU of
# the main thread and of the whole process, logic steps and pictures presented
# a second, SECONDS on each title; then the game's input-to-picture latency.
# Neither plays sound (the peer's -nosound; the game without a soundfont plays
# no music, and mixes its effects into the dummy output).
beside_peer() {
    size=$1
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 30 test -s "$WORK/display" || { echo "FAIL: Xvfb did not start"; return 1; }
    DISPLAY=":$(cat "$WORK/display")"
    export DISPLAY
    rm -f "$WORK/display"
    wait_until 30 xdpyinfo >/dev/null 2>&1
    start_wm matchbox-window-manager -use_titlebar no || { echo "FAIL: no window manager"; return 1; }
    echo "== screen $size (Xvfb, matchbox), $RUN_SECONDS s each =="

    for present in ${PRESENT_MODES:-vsync immediate}; do game_run "$present"; done

    # The peer: Chocolate Doom's title loop (title picture and demos), windowed.
    if [ -x /usr/games/chocolate-doom ] && [ -f /usr/share/games/doom/freedoom1.wad ]; then
        mkdir -p "$WORK/doomhome"
        plog="$WORK/peer-$size.log"
        HOME="$WORK/doomhome" KROLAN_MEASURE_OUT="$plog" LD_PRELOAD="$WORK/shim.so" \
            /usr/games/chocolate-doom -iwad /usr/share/games/doom/freedoom1.wad \
            -window -geometry "$size" -nosound >/dev/null 2>&1 &
        DOOM_PID=$!
        sleep 4
        from=$(date +%s%N)
        c0=$(main_ticks $DOOM_PID)
        p0=$(process_ticks $DOOM_PID)
        sleep "$RUN_SECONDS"
        to=$(date +%s%N)
        c1=$(main_ticks $DOOM_PID)
        p1=$(process_ticks $DOOM_PID)
        kill $DOOM_PID
        wait $DOOM_PID 2>/dev/null
        echo "chocolate-doom (freedoom1.wad, -window -geometry $size -nosound), title loop:"
        cpu_line $((c1 - c0)) $((p1 - p0)) $((to - from))
        echo "  35 tics/s, $(presents_per_s "$plog" "$from" "$to") presented/s"
    else
        echo "chocolate-doom with freedoom is not installed (apt-get install chocolate-doom freedoom)"
    fi
    kill $WM_PID $XVFB_PID 2>/dev/null
    wait $WM_PID $XVFB_PID 2>/dev/null
}

if [ "$MODE" = peer ] || [ "$MODE" = title ]; then
    cc -O2 -o "$WORK/keys" "$HERE/measure_keys.c" -lX11 "$(ls /usr/lib/*/libXtst.so.6 | head -n 1)" || exit 1
    LATENCY_PRESSES=${LATENCY_PRESSES:-100}
    GAME_NOTE=${GAME_NOTE:-as built}
    for size in ${MEASURE_SIZES:-640x480 1280x1024}; do beside_peer "$size"; done
    exit
fi

measure "as built" XDG_CONFIG_HOME="$WORK/no-settings"
mkdir -p "$WORK/immediate/krolan-vistre"
echo "present = immediate" >"$WORK/immediate/krolan-vistre/settings.ini"
measure "present = immediate" XDG_CONFIG_HOME="$WORK/immediate"
measure "software renderer" SDL_RENDER_DRIVER=software
measure "small soundfont" KROLAN_SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2
measure "music off" KROLAN_SOUNDFONT=
