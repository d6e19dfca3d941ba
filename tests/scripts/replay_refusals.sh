#!/bin/sh
# krolan-replay refuses what it cannot do, each time with its one line:
# options it does not know, numbers out of range (on the command line and in
# a timeline), frames it cannot write (a missing folder, a full file system:
# exit 1 at the first, no empty pictures left). --help prints the usage and
# ends with 0.
#   replay_refusals.sh BUILD_DIR
set -u
BUILD="$(cd "$1" && pwd)"
REPLAY="$BUILD/krolan-replay"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*"
    sed 's/^/  stderr: /' "$WORK/err" 2>/dev/null | head -10
    exit 1
}

# run CODE FIRST_LINE ARG...: krolan-replay must end with CODE and its first
# line on stderr be FIRST_LINE (and the second the usage, for code 2).
run() {
    code=$1 line=$2
    shift 2
    timeout -s KILL 60 "$REPLAY" "$@" >"$WORK/out" 2>"$WORK/err"
    got=$?
    [ "$got" = "$code" ] || fail "$*: exit $got, not $code"
    [ "$(head -1 "$WORK/err")" = "$line" ] || fail "$*: not the line '$line'"
    # Then only the usage, however many lines it takes.
    if [ "$code" = 2 ]; then
        sed -n 2p "$WORK/err" | grep -q '^usage: krolan-replay ' &&
            [ -z "$(sed 1d "$WORK/err" | grep -v '^usage: \|^ ')" ] ||
            fail "$*: not the line and the usage"
    fi
    echo "ok: $* -> $code: $line"
}

printf '1\n99999999999999999999 left\n' >"$WORK/far.keys"
printf '1\n-5 left\n' >"$WORK/negative.keys"
run 2 "krolan-replay: unknown option --bogus" --bogus
run 2 "krolan-replay: unknown option --bogus" --data "$DATA" --bogus value
run 2 "krolan-replay: missing value for --passes" --passes
run 2 "krolan-replay: --passes needs a number from 1 to 1000000000" --passes 99999999999999999999
run 2 "krolan-replay: --passes needs a number from 1 to 1000000000" --passes 1000000001
run 2 "krolan-replay: --passes needs a number from 1 to 1000000000" --passes 0
run 2 "krolan-replay: --passes needs a number from 1 to 1000000000" --passes 12x
run 2 "krolan-replay: bad --dump list" --dump 1-99999999999999999999
run 2 "krolan-replay: $WORK/far.keys: line 2: expected a pass number from 1 to 1000000000, not '99999999999999999999'" \
    --keys "$WORK/far.keys"
run 2 "krolan-replay: $WORK/negative.keys: line 2: expected a pass number from 1 to 1000000000, not '-5'" \
    --keys "$WORK/negative.keys"

# --help: on stdout the usage a refusal shows, nothing on stderr.
sed 1d "$WORK/err" >"$WORK/usage"
timeout -s KILL 60 "$REPLAY" --help >"$WORK/out" 2>"$WORK/err" || fail "--help: exit $?"
cmp -s "$WORK/out" "$WORK/usage" || fail "--help printed: $(cat "$WORK/out")"
[ -s "$WORK/err" ] && fail "--help wrote to stderr"
echo "ok: --help -> 0: $(head -1 "$WORK/usage")"

# Frames into a folder that is not there: the first one ends the run.
run 1 "krolan-replay: cannot write $WORK/none/pass-000005.png: No such file or directory" \
    --data "$DATA" --passes 50 --frames 5-40 --out "$WORK/none"
[ "$(grep -c . "$WORK/err")" = 1 ] || fail "frames into a missing folder: more than one line"

# Frames onto a small file system that fills: exit 1 with one line, the
# frames written before it whole, none left empty or cut. A tmpfs in a user
# namespace, or where that is not allowed a file size limit.
mkdir -p "$WORK/small"
script='mount -t tmpfs -o size=48k none "$1/small" || exit 77
    "$2" --data "$3" --passes 200 --frames 1-200 --out "$1/small" >"$1/out" 2>"$1/err"
    echo $? >"$1/code"
    ls -l "$1/small" >"$1/listing"
    for f in "$1"/small/*.png; do [ -e "$f" ] && cp "$f" "$1/kept-${f##*/}"; done'
if unshare -rm sh -c "$script" sh "$WORK" "$REPLAY" "$DATA" 2>/dev/null; then
    how="a 48 KiB tmpfs"
else
    how="ulimit -f 96 (48 KiB a file)"
    (trap '' XFSZ && ulimit -f 96 && "$REPLAY" --data "$DATA" --passes 200 --frames 1-200 \
        --out "$WORK/small" >"$WORK/out" 2>"$WORK/err")
    echo $? >"$WORK/code"
    for f in "$WORK"/small/*.png; do [ -e "$f" ] && cp "$f" "$WORK/kept-${f##*/}"; done
fi
[ "$(cat "$WORK/code")" = 1 ] || fail "frames onto $how: exit $(cat "$WORK/code"), not 1"
[ "$(grep -c . "$WORK/err")" = 1 ] || fail "frames onto $how: not one line"
grep -q "^krolan-replay: cannot write $WORK/small/pass-[0-9]*\.png: " "$WORK/err" ||
    fail "frames onto $how: the line does not name the frame"
kept=0
for f in "$WORK"/kept-*.png; do
    [ -e "$f" ] || continue
    [ -s "$f" ] || fail "frames onto $how: an empty picture ${f##*/kept-} was left"
    convert "$f" info: >/dev/null 2>&1 || fail "frames onto $how: ${f##*/kept-} is not a whole picture"
    kept=$((kept + 1))
done
[ "$kept" -gt 0 ] || fail "frames onto $how: no frame was written before it filled"
echo "ok: frames onto $how -> 1: $(cat "$WORK/err") ($kept whole frames kept)"
