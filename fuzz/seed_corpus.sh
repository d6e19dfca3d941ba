#!/bin/sh
# Seed corpora for the fuzz targets from the data files krolan-data wrote:
#   fuzz/seed_corpus.sh DATA_DIR OUT_DIR   (OUT_DIR/<target>/ per target)
set -eu
DATA="$(cd "$1" && pwd)"
mkdir -p "$2"
OUT="$(cd "$2" && pwd)"

seed() {
    target="$1"
    shift
    mkdir -p "$OUT/$target"
    for file in "$@"; do
        [ -f "$DATA/$file" ] || { echo "seed_corpus: no $DATA/$file" >&2; exit 1; }
        cp "$DATA/$file" "$OUT/$target/$file"
    done
}

REGRESSIONS="$(cd "$(dirname "$0")" && pwd)/regressions"
cd "$DATA"
seed sprite_bank *.spr opening.img
seed tile_sheet *.tle
seed tile_map *.map
# A map of one screen and a bit: the stage's maps pre-render slowly under the
# sanitizers, and the fuzzer grows small inputs far faster.
printf '\026\000\016\000' >"$OUT/tile_map/small.map"
tail -c +5 stage1_1.map | head -c 308 >>"$OUT/tile_map/small.map"
seed palette krolan.pal
seed stage_script *.stg
seed sound_bank *.wav

# Targets that read no data file start from the inputs kept beside them.
SEEDS="$(cd "$(dirname "$0")" && pwd)/seeds"
for dir in "$SEEDS"/*/; do
    [ -d "$dir" ] || continue
    target="$(basename "$dir")"
    mkdir -p "$OUT/$target"
    cp "$dir"* "$OUT/$target/"
done

# Inputs that once found a fault stay in the corpora, so every run tries them.
for dir in "$REGRESSIONS"/*/; do
    [ -d "$dir" ] || continue
    target="$(basename "$dir")"
    mkdir -p "$OUT/$target"
    cp "$dir"* "$OUT/$target/"
done
