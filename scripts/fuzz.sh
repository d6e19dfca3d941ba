#!/bin/sh
# Runs every fuzz target of a KROLAN_FUZZ build for a bounded time, all at
# once, and prints each one's executions and coverage:
#   scripts/fuzz.sh BUILD_DIR [SECONDS [TARGET...]]   (every target unless named)
# The corpus each run grows is kept in BUILD_DIR/fuzz-corpus/<target> and is
# read again by the next run; crashes land in BUILD_DIR/fuzz-crashes.
set -u
BUILD="$(cd "$1" && pwd)"
SECONDS_EACH="${2:-60}"
shift
[ $# -gt 0 ] && shift
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SEEDS="$BUILD/fuzz-seeds"
CORPUS="$BUILD/fuzz-corpus"
CRASHES="$BUILD/fuzz-crashes"
LOGS="$BUILD/fuzz-logs"

rm -rf "$SEEDS"
"$ROOT/fuzz/seed_corpus.sh" "$BUILD/data" "$SEEDS" || exit 1
mkdir -p "$CORPUS" "$CRASHES" "$LOGS"

targets="$*"
if [ -z "$targets" ]; then
    for binary in "$BUILD"/fuzz_*; do
        [ -x "$binary" ] || continue
        targets="$targets ${binary##*/fuzz_}"
    done
fi
for t in $targets; do
    [ -x "$BUILD/fuzz_$t" ] || { echo "fuzz: no fuzz_$t in $BUILD"; exit 1; }
done
[ -n "$targets" ] || { echo "fuzz: no fuzz_* binaries in $BUILD"; exit 1; }

pids=""
for t in $targets; do
    mkdir -p "$CORPUS/$t" "$CRASHES/$t"
    # Inputs up to the largest data file the target reads.
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        "$BUILD/fuzz_$t" "$CORPUS/$t" "$SEEDS/$t" \
        -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$CRASHES/$t/" \
        >"$LOGS/$t.log" 2>&1 &
    pids="$pids $!"
done

status=0
set -- $pids
for t in $targets; do
    wait "$1" || status=1
    shift
done

printf '%-14s %12s %10s %8s %8s %s\n' target executions exec/s cov ft result
for t in $targets; do
    log="$LOGS/$t.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    if grep -q -E '^==[0-9]+==ERROR|runtime error|deadly signal|ALARM: working|out-of-memory' "$log"; then
        result="FAILED (see $log)"
        status=1
    else
        result=ok
    fi
    printf '%-14s %12s %10s %8s %8s %s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
