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

# The recorded End Game session: Escape at pass 2300 opens the pause menu.
"$BUILD/krolan-replay" --data "$DATA" --keys "$SRC/tests/replays/endgame.keys" --passes 3000 \
    --save-replays "$WORK" >/dev/null || fail "krolan-replay failed"
GOOD="$WORK/game-1.replay"
[ -f "$GOOD" ] || fail "no replay was written"
line=$("$GAME" --data "$DATA" --verify "$GOOD") || fail "the untouched replay: $line"
[ "$line" = "verified: score 760 in 2391 passes, ended endgame" ] || fail "untouched: $line"

edit() { sed "$1" "$GOOD" >"$WORK/case.replay"; }
# A replay grown past any game's: a million more lines of keys.
huge() { { cat "$GOOD"; yes '2400' | head -n 1000000; } >"$WORK/case.replay"; }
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
done <<'EOF'
key moved by one pass|edit 's/^2300 esc$/2301 esc/'|1|mismatch: passes recorded 2391, replayed 2392
score changed|edit 's/^result.score=760$/result.score=770/'|1|mismatch: score recorded 770, replayed 760
passes changed|edit 's/^result.passes=2391$/result.passes=2390/'|1|mismatch: passes recorded 2390
ending changed|edit 's/^result.ended=endgame$/result.ended=gameover/'|1|mismatch: ended recorded gameover, replayed endgame
lives changed|edit 's/^result.lives=.*/result.lives=5/'|1|mismatch: lives recorded 5
start random state changed|edit 's/^start.rand=1$/start.rand=2/'|1|mismatch: rand recorded
end random state changed|edit 's/^result.rand=.*/result.rand=12345/'|1|mismatch: rand recorded 12345
digest changed|edit 's/^result.trace=.*/result.trace=0123456789abcdef/'|1|mismatch: trace recorded 0123456789abcdef
other version|edit 's/^version=.*/version=0.0/'|0|verified: score 760 in 2391 passes, ended endgame; made by version 0.0
other data|edit 's/^data=.*/data=fnv1a64:0000000000000000/'|0|verified: score 760 in 2391 passes, ended endgame; made with other data
truncated|head -c 250 "$GOOD" >"$WORK/case.replay"|2|damaged:
cut before its end line|head -n -1 "$GOOD" >"$WORK/case.replay"|2|damaged:
binary garbage|head -c 4096 /dev/urandom >"$WORK/case.replay"|2|damaged:
zero bytes|head -c 4096 /dev/zero >"$WORK/case.replay"|2|damaged:
empty|: >"$WORK/case.replay"|2|damaged:
huge|huge|2|damaged:
a field twice|edit 's/^result.score=760$/result.score=760\nresult.score=760/'|2|damaged:
a number that is not one|edit 's/^result.score=760$/result.score=76O/'|2|damaged:
a required field missing|edit '/^start.rand=/d'|2|damaged:
an unknown key word|edit 's/^2300 esc$/2300 escape/'|2|damaged:
not a replay|printf 'krolan-vistre replay 9\n' >"$WORK/case.replay"|2|damaged:
a folder|mkdir "$WORK/case.replay"|2|unreadable:
missing|true|2|unreadable:
EOF
echo "ok"
