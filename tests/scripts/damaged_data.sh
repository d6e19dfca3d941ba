#!/bin/sh
# Every data file in turn missing, empty, one byte long, cut to half, one byte
# short, with its leading count or size fields set to huge values, and with
# random bytes changed (a fixed seed): the game runs the attract cycle into a
# stage start and plays it, firing and moving, for 1200 passes, then ends
# normally. In a sanitizer build the first report fails the case.
#   damaged_data.sh BUILD_DIR [FILE...]   (all files when none are named)
# With DAMAGED_KEYS=FILE the game plays that timeline instead, to its last
# line and 200 passes more (tests/replays/clear.keys reaches the boss and the
# ending, so every picture of the game is drawn), wherever it ends up.
set -u

if [ "${1:-}" = "--case" ]; then
    MODE=case
    shift
fi
BUILD="$(cd "$1" && pwd)"
shift
REPLAY="$BUILD/krolan-replay"
DATA="$BUILD/data"
PASSES=1200
KEYS="${DAMAGED_KEYS:-}"
if [ -n "$KEYS" ]; then
    [ -f "$KEYS" ] || { echo "no $KEYS"; exit 1; }
    PASSES=$(awk 'NF && $1 !~ /^#/ { p = $1 } END { print p + 200 }' "$KEYS")
fi

# Writes `hex` (pairs like "ff 7f") over the file at byte `offset`, when the
# file reaches that far.
patch() {
    file="$1" offset="$2" hex="$3"
    size=$(wc -c <"$file")
    n=$(echo "$hex" | wc -w)
    [ $((offset + n)) -le "$size" ] || return 0
    octal=""
    for byte in $hex; do octal="$octal\\$(printf '%o' "0x$byte")"; done
    printf "$octal" | dd of="$file" bs=1 seek="$offset" conv=notrunc 2>/dev/null
}

# Leading count and size fields of each kind of file, set to huge values; a
# kind without such fields (tile sheets, the palette) has none to damage.
huge_count() {
    case "$1" in
        *.spr | *.img) patch "$2" 0 "ff 7f" ;;                # frame count 32767
        *.map) patch "$2" 0 "ff ff" ;;                        # width 65535
        *.stg) patch "$2" 0 "ff ff ff 7f" ;;                  # record count 2^31-1
        *.wav) patch "$2" 4 "ff ff ff ff"; patch "$2" 16 "ff ff ff ff" ;;  # RIFF, format sizes
        *.mid) patch "$2" 10 "ff ff" ;;                       # track count
        *) return 1 ;;
    esac
}
huge_size() {
    case "$1" in
        *.spr | *.img) patch "$2" 2 "ff 7f ff 7f" ;;          # first frame 32767 x 32767
        *.map) patch "$2" 2 "ff ff" ;;                        # height 65535
        # First record placed at the far end of the integer range, firing at once.
        *.stg) patch "$2" 8 "ff ff ff 7f ff ff ff 7f 00 00 00 00" ;;
        *.wav) patch "$2" 40 "ff ff ff ff" ;;                 # sample chunk size
        *.mid) patch "$2" 4 "ff ff ff ff"; patch "$2" 18 "ff ff ff ff" ;;  # header, track lengths
        *) return 1 ;;
    esac
}

# Changes one byte in 64 (at least 8, at most 32) to values from a Park-Miller generator
# seeded by the file's name, so every machine damages the same bytes.
random_bytes() {
    file="$2"
    size=$(wc -c <"$file")
    seed=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
    awk -v size="$size" -v seed="$seed" 'BEGIN {
        x = seed % 2147483646 + 1
        n = int(size / 64); if (n < 8) n = 8; if (n > 32) n = 32
        for (i = 0; i < n; i++) {
            x = (x * 16807) % 2147483647; offset = x % size
            x = (x * 16807) % 2147483647; value = x % 256
            print offset, value
        }
    }' | while read -r offset value; do
        printf "\\$(printf '%o' "$value")" | dd of="$file" bs=1 seek="$offset" conv=notrunc 2>/dev/null
    done
}

# Title at about pass 280 after Escape skips the opening; Enter starts the
# game; then the ship flies and fires in every direction, switches weapon and
# opens the pause menu twice (the first time the Enter that started the game,
# still latched, closes it at once) and leaves it with Enter on "Resume".
timeline() {
    cat <<'KEYS'
1
300 esc
310
420 enter
430 ctrl right
520 ctrl up shift
530 ctrl up
620 ctrl down left
720 ctrl down
800 ctrl right up
880 ctrl left
960 esc
970
1000 esc
1010
1040 enter
1050 ctrl right
1100 ctrl down right shift
1110 ctrl left up
KEYS
}

run_case() {
    name="$1" damage="$2"
    work="$(mktemp -d)"
    for f in "$DATA"/*; do ln -s "$f" "$work/${f##*/}"; done
    target="$work/$name"
    rm -f "$target"
    if [ "$damage" != missing ]; then
        cp "$DATA/$name" "$target"
        size=$(wc -c <"$target")
        case "$damage" in
            empty) : >"$target" ;;
            byte) head -c 1 "$DATA/$name" >"$target" ;;
            half) head -c $((size / 2)) "$DATA/$name" >"$target" ;;
            short) head -c $((size - 1)) "$DATA/$name" >"$target" ;;
            huge-count | huge-size)
                if ! "$(echo "$damage" | tr - _)" "$name" "$target"; then
                    echo "SKIP $name $damage: no such field"
                    rm -rf "$work"
                    return 0
                fi
                ;;
            random) random_bytes "$name" "$target" ;;
        esac
    fi
    if [ -n "$KEYS" ]; then
        cp "$KEYS" "$work/.keys"
    else
        timeline >"$work/.keys"
    fi
    "$REPLAY" --data "$work" --keys "$work/.keys" --passes $PASSES --dump $PASSES \
        >"$work/.out" 2>"$work/.err"
    code=$?
    last=$(tail -1 "$work/.out")
    final=$(grep '^{"pass":' "$work/.out" | tail -1)
    problem=""
    if [ $code -ne 0 ]; then
        problem="exit code $code"
    elif grep -q -E 'ERROR: [A-Za-z]*Sanitizer|runtime error|SUMMARY: ' "$work/.err"; then
        problem="sanitizer report"
    elif [ "$last" != "{\"end\":\"passes\",\"exitCode\":0,\"passes\":$PASSES}" ]; then
        problem="ended with: $last"
    elif [ -z "$KEYS" ]; then
        case "$final" in
            *'"scene":3,'*) ;;
            *) problem="not on the stage at pass $PASSES" ;;
        esac
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name $damage: $problem"
        head -c 4000 "$work/.err"
        rm -rf "$work"
        return 1
    fi
    rm -rf "$work"
    return 0
}

if [ "${MODE:-}" = case ]; then
    run_case "$1" "$2"
    exit $?
fi

[ -x "$REPLAY" ] || { echo "no $REPLAY"; exit 1; }
if [ $# -gt 0 ]; then
    files="$*"
else
    files=$(cd "$DATA" && ls)
fi
count=0
for f in $files; do
    [ -f "$DATA/$f" ] || { echo "no data file $f"; exit 1; }
    count=$((count + 1))
done
[ "$count" -ge 43 ] || [ $# -gt 0 ] || { echo "only $count data files in $DATA"; exit 1; }

# Each case is a separate run of the game; run as many at once as there are cores.
jobs=$(nproc 2>/dev/null || echo 2)
results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for f in $files; do
    for d in missing empty byte half short huge-count huge-size random; do
        echo "$f $d"
    done
done | xargs -P "$jobs" -n 2 "$0" --case "$BUILD" >"$results"
grep -v '^SKIP' "$results"
failures=$(grep -c '^FAIL' "$results")
skipped=$(grep -c '^SKIP' "$results")
cases=$((count * 8 - skipped))
if [ "$failures" -ne 0 ]; then
    echo "$failures of $cases damaged-data runs failed"
    exit 1
fi
echo "ok: $cases damaged-data runs over $count files ($skipped kinds of damage do not apply)"
