#!/bin/sh
# Runs every recorded timeline through two builds of krolan-replay and fails
# unless each pass's state dump and each presented frame are byte for byte the
# same. Extra krolan-replay options (say --assist flashing=full) go to the
# second build only. Usage:
#   compare_replays.sh BASE_BUILD NEW_BUILD [krolan-replay option]...
set -eu
base=$1
new=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/krolan-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
for keys in "$here"/tests/replays/*.keys; do
    name=$(basename "$keys" .keys)
    # The timeline's last line and 200 passes of what follows it.
    last=$(grep -o '^[0-9]*' "$keys" | tail -n 1)
    passes=$((last + 200))
    for side in base new; do
        dir=$base
        extra=""
        if [ "$side" = new ]; then dir=$new; extra="$*"; fi
        mkdir -p "$work/$side-$name"
        # shellcheck disable=SC2086
        "$dir/krolan-replay" --data "$dir/data" --keys "$keys" --passes "$passes" --dump all \
            --frames all --out "$work/$side-$name" $extra >"$work/$side-$name.json"
        (cd "$work/$side-$name" && sha256sum -- *.png) >"$work/$side-$name.frames"
    done
    lines=$(wc -l <"$work/base-$name.json")
    frames=$(wc -l <"$work/base-$name.frames")
    if cmp -s "$work/base-$name.json" "$work/new-$name.json" &&
        cmp -s "$work/base-$name.frames" "$work/new-$name.frames"; then
        echo "$name: $lines dump lines and $frames frames identical"
    else
        echo "$name: DIFFERENT"
        cmp "$work/base-$name.json" "$work/new-$name.json" | head -1 || true
        diff "$work/base-$name.frames" "$work/new-$name.frames" | head -3 || true
        status=1
    fi
done
exit $status
