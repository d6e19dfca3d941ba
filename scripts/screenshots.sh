#!/bin/sh
# Regenerates the README's screenshots from the recorded stage clear:
#   scripts/screenshots.sh [BUILD]      (default build/)
# The passes are moments of tests/replays/clear.keys: the title once it has
# faded in, a busy stretch of the stage with the laser cruiser, the boss fight;
# then the F1 panel over the busiest moment (with the tests built).
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
OUT="$ROOT/docs/screenshots"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

"$BUILD/krolan-replay" --data "$BUILD/data" --passes 2990 --frames 2990 --out "$TMP" >/dev/null
"$BUILD/krolan-replay" --data "$BUILD/data" --keys "$ROOT/tests/replays/clear.keys" \
    --passes 21600 --frames 9960,21600 --out "$TMP" >/dev/null
mkdir -p "$OUT"
convert "$TMP/pass-002990.png" -filter point -resize 200% "$OUT/title.png"
convert "$TMP/pass-009960.png" -filter point -resize 200% "$OUT/stage.png"
convert "$TMP/pass-021600.png" -filter point -resize 200% "$OUT/boss.png"
# The F1 panel over the busiest moment of the stage, drawn by the panel's test.
if [ -x "$BUILD/test_shell" ]; then
    KROLAN_PANEL_SHOT="$TMP/f1-busiest.png" "$BUILD/test_shell" \
        --gtest_filter='SettingsPanelTest.ReadsOverTheBusiestMomentOfTheStage' >/dev/null
    convert "$TMP/f1-busiest.png" -filter point -resize 200% "$OUT/f1-busiest.png"
fi
# The stage's moment again with the collision boxes drawn over it.
mkdir -p "$TMP/boxes"
"$BUILD/krolan-replay" --data "$BUILD/data" --keys "$ROOT/tests/replays/clear.keys" \
    --passes 9960 --frames 9960 --out "$TMP/boxes" --hit-boxes on >/dev/null
convert "$TMP/boxes/pass-009960.png" -filter point -resize 200% "$OUT/hit-boxes.png"
echo "wrote $OUT/title.png stage.png boss.png f1-busiest.png hit-boxes.png"
