#!/bin/sh
# Figures of the headless build: start-up to the first presented frame (the
# whole of `krolan-replay --passes 1`: loading every data file, the first pass
# and its flip, and the exit; the headless build has no soundfont), as the
# median and worst of RUNS runs; then the cost of whole passes over the
# recorded clear of the stage, from krolan-bot --time.
#
#   scripts/measure_headless.sh BUILD_DIR [RUNS]
set -u
BUILD="$(cd "$1" && pwd)"
RUNS="${2:-21}"
KEYS="$(cd "$(dirname "$0")/.." && pwd)/tests/replays/clear.keys"
i=0
: >/tmp/krolan-startup.$$
while [ $i -lt "$RUNS" ]; do
    a=$(date +%s%N)
    "$BUILD/krolan-replay" --data "$BUILD/data" --passes 1 >/dev/null
    b=$(date +%s%N)
    echo $(((b - a) / 1000)) >>/tmp/krolan-startup.$$
    i=$((i + 1))
done
sort -n /tmp/krolan-startup.$$ | awk '{v[NR] = $1} END {
    printf "headless start-up to the first flip and exit: median %.2f ms, worst %.2f ms over %d runs\n",
        v[int((NR + 1) / 2)] / 1000, v[NR] / 1000, NR }'
rm -f /tmp/krolan-startup.$$
"$BUILD/krolan-bot" --data "$BUILD/data" --time "$KEYS"
