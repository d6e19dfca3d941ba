#!/bin/sh
# Random play (a fixed seed) for many passes in one run of the game: it must
# end normally, with no sanitizer report and no leak at exit, the number of
# live actors must stay bounded and every scene must be visited. Prints the
# scenes visited and the most actors alive at once.
#   soak.sh BUILD_DIR [PASSES [SEED [OPENING]]]   (100000 passes unless told)
# OPENING is a timeline played first, one that clears the stage and leaves the
# ending (the recorded tests/replays/clear.keys unless told; "none" for
# none): random keys never beat the boss, so only then is the ending visited.
set -u
BUILD="$(cd "$1" && pwd)"
PASSES="${2:-100000}"
SEED="${3:-1994}"
OPENING="${4:-$(dirname "$0")/../replays/clear.keys}"
[ "$OPENING" = none ] && OPENING=""
HERE="$(cd "$(dirname "$0")" && pwd)"
REPLAY="$BUILD/krolan-replay"
# Far above what a stage keeps alive (a few dozen); a list that never shrinks
# passes it within a few thousand passes.
MAX_ACTORS=400

[ -x "$REPLAY" ] || { echo "no $REPLAY"; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
start=1
want_scenes=" 0 1 2 3"
if [ -n "$OPENING" ]; then
    [ -f "$OPENING" ] || { echo "no $OPENING"; exit 1; }
    last=$(awk 'NF && $1 !~ /^#/ { p = $1 } END { print p + 0 }' "$OPENING")
    cat "$OPENING" >"$WORK/keys"
    start=$((last + 10))
    want_scenes=" 0 1 2 3 5"
fi
awk -v passes="$PASSES" -v seed="$SEED" -v start="$start" -f "$HERE/random_keys.awk" \
    >>"$WORK/keys"

{
    "$REPLAY" --data "$BUILD/data" --keys "$WORK/keys" --passes "$PASSES" --dump all 2>"$WORK/err"
    echo $? >"$WORK/code"
} | awk -v passes="$PASSES" -v limit="$MAX_ACTORS" -v want="$want_scenes" '
    /^\{"pass":/ {
        dumps++
        n = gsub(/"kind":/, "&")
        if (n > most) { most = n; mostAt = $0; sub(/,.*/, "", mostAt) }
        if (match($0, /"scene":[0-9-]+/)) {
            scene = substr($0, RSTART + 8, RLENGTH - 8)
            if (!(scene in seen)) { seen[scene] = 1; order = order " " scene }
            if (scene != last) { changes++; last = scene }
        }
        if ($0 ~ /"paused":1/) paused++
        next
    }
    /^\{"end":/ { end = $0 }
    END {
        printf "passes %d, scene changes %d, scenes visited:%s, paused passes %d\n", dumps, changes, order, paused
        printf "most live actors %d (%s)\n", most, substr(mostAt, 2)
        printf "%s\n", end
        if (end != "{\"end\":\"passes\",\"exitCode\":0,\"passes\":" passes "}") { print "FAIL: did not run to the end"; exit 1 }
        if (dumps != passes) { print "FAIL: " dumps " dumps for " passes " passes"; exit 1 }
        if (most > limit) { print "FAIL: more than " limit " live actors"; exit 1 }
        n = split(want, scenes, " ")
        for (i = 1; i <= n; i++) {
            if (!(scenes[i] in seen)) { print "FAIL: scene " scenes[i] " never reached"; exit 1 }
        }
    }'
status=$?
if grep -q -E 'ERROR: [A-Za-z]*Sanitizer|runtime error|SUMMARY: ' "$WORK/err"; then
    head -c 6000 "$WORK/err"
    echo "FAIL: sanitizer report"
    exit 1
fi
code=$(cat "$WORK/code")
[ "$code" -eq 0 ] || { head -c 6000 "$WORK/err"; echo "FAIL: exit code $code"; exit 1; }
[ $status -eq 0 ] || exit 1
echo "ok: $PASSES passes of random play"
