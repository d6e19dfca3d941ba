#!/bin/sh
# Every game's replay proves its game: sessions are played headless by
# krolan-replay --save-replays (the recorded timelines, krolan-bot games
# started after different waits on the title and in a later round of the
# attract scenes, and sessions of several games in a row, whose later games
# start from what the earlier ones left), and each replay written is checked
# by krolan-vistre --verify: exit 0 and the score and passes the live game
# had, read from the live game's own state dumps. krolan-replay --replay then
# plays one of them to the same final state.
set -u
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
GAME="$BUILD/krolan-vistre"
REPLAY="$BUILD/krolan-replay"
BOT="$BUILD/krolan-bot"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# One full round of the attract scenes untouched: logo, opening, title.
CYCLE=$((210 + 2660 + 1470))

# shift FROM BY FILE: the lines from pass FROM on come BY passes later.
shift_lines() {
    awk -v from="$1" -v by="$2" '/^[0-9]/ { if ($1 >= from) $1 += by } { print }' "$3"
}
# append FIRST SECOND AT: FIRST's lines before pass AT, every key let go at
# AT, then SECOND's lines with its pass 1 at AT.
append_at() {
    awk -v at="$3" '/^[0-9]/ && $1 < at { print }' "$1"
    echo "$3"
    awk -v at="$3" '/^[0-9]/ { $1 += at - 1; print }' "$2"
}
# The passes where a game began (the title's "Game Start" pass) and ended
# (the pass that left the stage), with the score then, from a full dump.
live_games() {
    cut -c1-300 "$1" |
        sed -n 's/^{"pass":\([0-9]*\),"scene":\([0-9]*\),[^{]*"game":{"score":\([0-9]*\),.*/\1 \2 \3/p' |
        awk 'prev == 2 && $2 == 3 { start = $1 }
             prev == 3 && $2 != 3 && start { print start, $1, $3; start = 0 }
             { prev = $2 }'
}

for s in 1 2 3; do
    "$BOT" --data "$DATA" --human 250 --seed "$s" --out "$WORK/bot$s.keys" >/dev/null ||
        fail "krolan-bot --seed $s"
done
# krolan-bot presses Enter at pass 300; these start the same play later.
shift_lines 300 700 "$WORK/bot1.keys" >"$WORK/bot1-waited.keys"
shift_lines 1 "$CYCLE" "$WORK/bot2.keys" >"$WORK/bot2-next-round.keys"
# Sessions: a game over, then more games from the logo it returned to.
end1=$("$REPLAY" --data "$DATA" --keys "$SRC/tests/replays/gameover.keys" --dump all |
    live_games /dev/stdin | awk 'NR == 1 { print $2 }')
[ -n "$end1" ] || fail "the recorded game over did not end"
append_at "$SRC/tests/replays/gameover.keys" "$WORK/bot3.keys" "$((end1 + 1))" >"$WORK/session2.keys"
end2=$("$REPLAY" --data "$DATA" --keys "$WORK/session2.keys" --dump all |
    live_games /dev/stdin | awk 'NR == 2 { print $2 }')
[ -n "$end2" ] || fail "the second game of the session did not end"
append_at "$WORK/session2.keys" "$SRC/tests/replays/endgame.keys" "$((end2 + 1))" >"$WORK/session3.keys"

checked=0
for keys in "$SRC"/tests/replays/clear.keys "$SRC"/tests/replays/gameover.keys \
    "$SRC"/tests/replays/endgame.keys "$WORK"/bot1-waited.keys "$WORK"/bot2-next-round.keys \
    "$WORK"/session3.keys; do
    name=$(basename "$keys" .keys)
    out="$WORK/replays-$name"
    mkdir -p "$out"
    # A game the timeline leaves in the ending runs on; 30000 passes see it end.
    "$REPLAY" --data "$DATA" --keys "$keys" --save-replays "$out" --dump all --passes 60000 \
        >"$WORK/$name.dump" || fail "$name: krolan-replay failed"
    live_games "$WORK/$name.dump" >"$WORK/$name.games"
    [ -s "$WORK/$name.games" ] || fail "$name: no game was played"
    n=0
    while read -r start end score; do
        n=$((n + 1))
        replay="$out/game-$n.replay"
        [ -f "$replay" ] || fail "$name: game $n (passes $start-$end) left no replay"
        line=$("$GAME" --data "$DATA" --verify "$replay")
        code=$?
        echo "$name game $n: $line ($(grep -E '^start\.(rand|jitter|player)=' "$replay" | tr '\n' ' '))"
        [ $code -eq 0 ] || fail "$name game $n: --verify gave $code: $line"
        case "$line" in
            "verified: score $score in $((end - start)) passes, ended "*) ;;
            *) fail "$name game $n: the live game scored $score in $((end - start)) passes: $line" ;;
        esac
        checked=$((checked + 1))
    done <"$WORK/$name.games"
    [ ! -f "$out/game-$((n + 1)).replay" ] || fail "$name: more replays than games"
done

# The later games of a session start from another random state than the
# first, and from the spread counter and ship position the earlier left.
grep -q '^start.rand=1$' "$WORK/replays-session3/game-2.replay" &&
    fail "the second game of a session started from the first's random state"
grep -q '^start.jitter=0$' "$WORK/replays-session3/game-3.replay" &&
    fail "the third game of a session did not carry the spread counter"

# krolan-replay --replay plays the replay to the live game's last state.
set -- $(sed -n 2p "$WORK/session3.games")
r="$WORK/replays-session3/game-2.replay"
passes=$(sed -n 's/^result.passes=//p' "$r")
live=$(grep "^{\"pass\":$2," "$WORK/session3.dump" | sed 's/^{"pass":[0-9]*,//')
again=$("$REPLAY" --data "$DATA" --replay "$r" --dump "$passes" | grep "^{\"pass\":$passes," |
    sed 's/^{"pass":[0-9]*,//')
[ -n "$live" ] && [ "$live" = "$again" ] ||
    fail "krolan-replay --replay did not end in the live game's state"

echo "ok: $checked replays verified"
