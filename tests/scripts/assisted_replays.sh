#!/bin/sh
# A game played with an assist that changes play writes a replay that says
# so, --verify plays it again with that assist (the same replay without the
# mark does not verify), and the game's records put it in the score table as
# an assisted game, beside the plain ones. Display assists mark nothing.
set -u
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
GAME="$BUILD/krolan-vistre"
REPLAY="$BUILD/krolan-replay"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Holding fire without moving: every ship is lost, with 9 in reserve too.
KEYS="$SRC/tests/replays/gameover.keys"
play() {  # NAME ASSIST...: one session into $WORK/NAME
    name=$1
    shift
    mkdir -p "$WORK/$name"
    "$REPLAY" --data "$DATA" --keys "$KEYS" --passes 12000 --save-replays "$WORK/$name" "$@" \
        >/dev/null || fail "$name: krolan-replay failed"
    [ -s "$WORK/$name/game-1.replay" ] || fail "$name: no replay written"
}
play plain
play ships --assist ships=9
play shown --assist flashing=none --assist bullets=high-contrast
play slow --assist speed=50

grep -q '^play\.' "$WORK/plain/game-1.replay" && fail "a plain game is marked"
grep -q '^play\.' "$WORK/shown/game-1.replay" && fail "display assists marked the game"
grep -qx 'play.ships=9' "$WORK/ships/game-1.replay" || fail "ships=9 is not marked"
grep -qx 'play.speed=50' "$WORK/slow/game-1.replay" || fail "speed=50 is not marked"
# Speed changes no step: the slow game's keys and result are the plain one's.
for field in result.score result.passes result.trace; do
    a=$(grep "^$field=" "$WORK/plain/game-1.replay")
    b=$(grep "^$field=" "$WORK/slow/game-1.replay")
    [ -n "$a" ] && [ "$a" = "$b" ] || fail "speed 50 changed $field: $a / $b"
done
a=$(grep "^result.passes=" "$WORK/plain/game-1.replay")
b=$(grep "^result.passes=" "$WORK/ships/game-1.replay")
[ "$a" != "$b" ] || fail "nine ships played as long as five ($a)"

for name in plain ships slow; do
    line=$("$GAME" --data "$DATA" --verify "$WORK/$name/game-1.replay")
    code=$?
    [ $code -eq 0 ] || fail "$name: --verify gave $code: $line"
done
line=$("$GAME" --data "$DATA" --verify "$WORK/ships/game-1.replay")
case $line in *"played with ships=9"*) ;; *) fail "--verify does not name the assist: $line" ;; esac
# Without its mark the nine-ship game is another game.
grep -v '^play\.ships=' "$WORK/ships/game-1.replay" >"$WORK/unmarked.replay"
line=$("$GAME" --data "$DATA" --verify "$WORK/unmarked.replay")
[ $? -eq 1 ] || fail "the unmarked nine-ship game verified: $line"
# A mark no assist takes is a damaged replay.
sed 's/^play\.ships=9$/play.ships=12/' "$WORK/ships/game-1.replay" >"$WORK/bad.replay"
line=$("$GAME" --data "$DATA" --verify "$WORK/bad.replay")
[ $? -eq 2 ] || fail "a replay with play.ships=12 was not refused as damaged: $line"
# krolan-replay --replay plays the marked game to its recorded end.
"$REPLAY" --data "$DATA" --replay "$WORK/ships/game-1.replay" --dump all >"$WORK/again.json" ||
    fail "krolan-replay --replay failed"
passes=$(grep "^result.passes=" "$WORK/ships/game-1.replay" | cut -d= -f2)
tail -n 2 "$WORK/again.json" | grep -q "\"pass\":$passes," ||
    fail "--replay of the nine-ship game did not run its $passes passes"
echo "ok: ships and speed marked and verified, display assists unmarked, a bad mark refused"
