#!/bin/sh
# Runs the real game of a sanitizer build N times in a virtual X server, each
# ended by one SIGTERM at a different moment of its start or play, and counts
# the runs that did not end cleanly: an exit code other than 0, or any report
# of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
#   scripts/asan_sigterm_runs.sh SANITIZE_BUILD_DIR [N]   (50 runs unless told)
# The sanitizer options are those of make test-sanitize.
set -u
BUILD="$(cd "$1" && pwd)"
RUNS="${2:-50}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(mktemp -d)"
GAME_PID= WM_PID= XVFB_PID=
trap 'kill $GAME_PID $WM_PID $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
. "$ROOT/tests/scripts/lib/x_session.sh"
start_xvfb "$WORK" || { echo "Xvfb did not start"; exit 1; }
start_wm matchbox-window-manager -use_titlebar no || { echo "no window manager"; exit 1; }
export SDL_AUDIODRIVER=dummy HOME="$WORK/home" XDG_CONFIG_HOME=
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizer/lsan.supp:print_suppressions=0"
mkdir -p "$HOME"
cd "$BUILD/data" || exit 1
failures=0
run=1
while [ $run -le "$RUNS" ]; do
    "$BUILD/krolan-vistre" --window 2>"$WORK/err" &
    GAME_PID=$!
    # The signal lands anywhere from the window's first frame to a few
    # seconds of play.
    window_id >/dev/null || { echo "run $run: no window"; failures=$((failures + 1)); }
    sleep "$((run % 7)).$((run * 37 % 10))"
    kill -TERM $GAME_PID
    wait_until 120 gone $GAME_PID
    wait $GAME_PID
    code=$?
    GAME_PID=
    if [ $code -ne 0 ] || grep -q -E 'Sanitizer|runtime error' "$WORK/err"; then
        failures=$((failures + 1))
        echo "run $run: exit $code"
        grep -E 'Sanitizer|runtime error|Tracer' "$WORK/err" | head -5
        cp "$WORK/err" "/tmp/asan-run-$run.err" 2>/dev/null
    fi
    run=$((run + 1))
done
echo "$failures of $RUNS sanitizer runs ended by SIGTERM failed"
[ $failures -eq 0 ]
