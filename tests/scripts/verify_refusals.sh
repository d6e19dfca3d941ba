#!/bin/sh
# krolan-vistre --verify on a replay that has been tampered with or damaged:
# a replay whose game plays differently, or whose result says something else,
# is a mismatch (exit 1) naming the first field that differs; a file that is
# not a whole replay is refused (exit 2) with one line. A replay made by
# another version or with other data is still tried, and the line says so.
set -u
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
GAME="$BUILD/krolan-vistre"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The recorded End Game session: it pauses with Escape and chooses End Game.
"$BUILD/krolan-replay" --data "$DATA" --keys "$SRC/tests/replays/endgame.keys" --passes 6000 \
    --save-replays "$WORK" >/dev/null || fail "krolan-replay failed"
GOOD="$WORK/game-1.replay"
[ -f "$GOOD" ] || fail "no replay was written"
field() { sed -n "s/^$1=//p" "$GOOD"; }
SCORE=$(field result.score) PASSES=$(field result.passes) LIVES=$(field result.lives)
[ "$(field result.ended)" = endgame ] || fail "the session did not end with End Game"
line=$("$GAME" --data "$DATA" --verify "$GOOD") || fail "the untouched replay: $line"
[ "$line" = "verified: score $SCORE in $PASSES passes, ended endgame" ] || fail "untouched: $line"
# The pass from which the game's last Escape (the one that opens the menu) is held.
ESC=$(awk '/^keys$/ { k = 1 } k && $2 == "esc" { p = $1 } END { print p }' "$GOOD")
[ -n "$ESC" ] || fail "no Escape in the replay"

edit() { sed "$1" "$GOOD" >"$WORK/case.replay"; }
# A replay grown past any game's: a million more lines of keys.
huge() { { cat "$GOOD"; yes "$PASSES" | head -n 1000000; } >"$WORK/case.replay"; }
# case | how the file is made | exit | how the line begins
while IFS='|' read -r name make code begins; do
    [ -n "$name" ] || continue
    rm -rf "$WORK/case.replay"
    eval "$make"
    line=$("$GAME" --data "$DATA" --verify "$WORK/case.replay" 2>&1)
    got=$?
    [ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || fail "$name: more than one line: $line"
    [ $got -eq "$code" ] || fail "$name: exit $got, not $code: $line"
    case "$line" in
        "$begins"*) echo "ok $name: $line" ;;
        *) fail "$name: the line does not begin '$begins': $line" ;;
    esac
done <<CASES
key moved by one pass|edit 's/^$ESC esc\$/$((ESC + 1)) esc/'|1|mismatch: passes recorded $PASSES, replayed $((PASSES + 1))
score changed|edit 's/^result.score=.*/result.score=$((SCORE + 10))/'|1|mismatch: score recorded $((SCORE + 10)), replayed $SCORE
passes changed|edit 's/^result.passes=.*/result.passes=$((PASSES - 1))/'|1|mismatch: passes recorded $((PASSES - 1)), replayed $PASSES
ending changed|edit 's/^result.ended=endgame\$/result.ended=gameover/'|1|mismatch: ended recorded gameover, replayed endgame
lives changed|edit 's/^result.lives=.*/result.lives=$((LIVES + 1))/'|1|mismatch: lives recorded $((LIVES + 1)), replayed $LIVES
start random state changed|edit 's/^start.rand=.*/start.rand=2/'|1|mismatch: rand recorded
end random state changed|edit 's/^result.rand=.*/result.rand=12345/'|1|mismatch: rand recorded 12345
digest changed|edit 's/^result.trace=.*/result.trace=0123456789abcdef/'|1|mismatch: trace recorded 0123456789abcdef
other version|edit 's/^version=.*/version=0.0/'|0|verified: score $SCORE in $PASSES passes, ended endgame; made by version 0.0
other data|edit 's/^data=.*/data=fnv1a64:0000000000000000/'|0|verified: score $SCORE in $PASSES passes, ended endgame; made with other data
truncated|head -c 250 "\$GOOD" >"\$WORK/case.replay"|2|damaged:
cut before its end line|head -n -1 "\$GOOD" >"\$WORK/case.replay"|2|damaged:
binary garbage|head -c 4096 /dev/urandom >"\$WORK/case.replay"|2|damaged:
zero bytes|head -c 4096 /dev/zero >"\$WORK/case.replay"|2|damaged:
empty|: >"\$WORK/case.replay"|2|damaged:
huge|huge|2|damaged:
a field twice|edit 's/^\\(result.score=.*\\)/\\1\\n\\1/'|2|damaged:
a number that is not one|edit 's/^result.score=.*/result.score=76O/'|2|damaged:
a required field missing|edit '/^start.rand=/d'|2|damaged:
an unknown key word|edit 's/^$ESC esc\$/$ESC escape/'|2|damaged:
not a replay|echo 'krolan-vistre replay 9' >"\$WORK/case.replay"|2|damaged:
a folder|mkdir "\$WORK/case.replay"|2|unreadable:
missing|true|2|unreadable:
CASES
echo "ok"
