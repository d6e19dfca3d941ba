#!/bin/sh
# Random play under valgrind's memcheck: no error, nothing definitely lost.
# Valgrind cannot run a sanitizer build, so there the test is skipped (77).
#   memcheck.sh BUILD_DIR [PASSES [SEED]]   (3000 passes unless told)
set -u
BUILD="$(cd "$1" && pwd)"
PASSES="${2:-3000}"
SEED="${3:-1994}"
HERE="$(cd "$(dirname "$0")" && pwd)"

if grep -q '^KROLAN_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
    echo "skipped: a sanitizer build does not run under valgrind"
    exit 77
fi
command -v valgrind >/dev/null || { echo "missing valgrind"; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
awk -v passes="$PASSES" -v seed="$SEED" -f "$HERE/random_keys.awk" >"$WORK/keys"

valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
    --error-exitcode=99 --log-file="$WORK/log" \
    "$BUILD/krolan-replay" --data "$BUILD/data" --keys "$WORK/keys" --passes "$PASSES" \
    --dump "$PASSES" >"$WORK/out"
code=$?
sed -n 's/^==[0-9]*== //p' "$WORK/log" | grep -E 'definitely lost|indirectly lost|possibly lost|ERROR SUMMARY'
last=$(tail -1 "$WORK/out")
if [ $code -ne 0 ]; then
    cat "$WORK/log"
    echo "FAIL: valgrind exit code $code"
    exit 1
fi
if [ "$last" != "{\"end\":\"passes\",\"exitCode\":0,\"passes\":$PASSES}" ]; then
    echo "FAIL: ended with: $last"
    exit 1
fi
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/log" || { echo "FAIL: memcheck errors"; exit 1; }
echo "ok: $PASSES passes under memcheck"
