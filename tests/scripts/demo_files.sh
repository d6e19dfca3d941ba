#!/bin/sh
# Demos as files, in the real game (no X server: SDL's dummy drivers):
#  - --record onto a small file system that fills while recording: one line
#    on stderr when the write fails, exit 1, and the file holds a readable
#    start of the demo; onto one full from the start: the same, nothing kept;
#  - kill -9 while recording: the file holds all but at most the last second
#    of the passes played, at the game's own speed (a busy machine slows it);
#  - damaged demos played: cut mid-word, cut mid-number, without the end
#    line, with a wrong end line, and one of 50 MB, each with its message;
#    the 50 MB one with less than 50 MB more memory than a small one.
# The small file system is a tmpfs mounted in a user namespace; where that
# is not allowed, a file size limit (ulimit -f) stands in for it.
#   demo_files.sh BUILD_DIR
set -u
BUILD="$(cd "$1" && pwd)"
GAME="$BUILD/krolan-vistre"
REPLAY="$BUILD/krolan-replay"
DATA="$BUILD/data"
WORK="$(mktemp -d)"
PID=
trap 'kill -KILL $PID 2>/dev/null; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/lib/x_session.sh"

unset DISPLAY
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$WORK/home" XDG_CONFIG_HOME=
mkdir -p "$HOME"
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/err" ] && sed 's/^/  stderr: /' "$WORK/err" | head -20
    exit 1
}
# last_pass FILE: the pass of the last line with keys or events.
last_pass() { awk '$1 ~ /^[0-9]+$/ { p = $1 } END { print p + 0 }' "$1"; }

# A session that holds a different set of keys at every pass, so every pass
# records a line, and closes the window at pass $1.
# (last_pass ignores the lines' words, so an event line counts too.)
busy_demo() {
    awk -v last="$1" 'BEGIN {
        split("left up ctrl,right down shift,left down ctrl shift,right up", sets, ",")
        for (p = 1; p < last; p++) print p, sets[p % 4 + 1]
        print last, "close"
    }'
}

# --record onto a file system that fills ------------------------------------

busy_demo 600 >"$WORK/busy.keys"
(cd "$DATA" && timeout -s KILL 120 "$GAME" --playdemo "$WORK/busy.keys" --record "$WORK/whole.keys" 2>"$WORK/err") ||
    fail "the busy demo did not record"
[ "$(wc -c <"$WORK/whole.keys")" -gt 8192 ] || fail "the busy demo records too little to fill 4 KiB"

# record_onto_small FULL: plays the busy session's recording (which has its
# end line, so playing it says nothing) and records it onto a 4 KiB file system
# (filled up first when FULL is "full"); leaves the exit code in
# $WORK/code, the file in $WORK/kept.keys, stderr in $WORK/err.
record_onto_small() {
    mkdir -p "$WORK/small"
    script='cd "$3" && mount -t tmpfs -o size=4k none "$1/small" || exit 77
        [ "$2" = full ] && { head -c 8192 /dev/zero >"$1/small/fill" 2>/dev/null; }
        timeout -s KILL 120 "$4" --playdemo "$1/whole.keys" --record "$1/small/demo.keys" 2>"$1/err"
        echo $? >"$1/code"
        cat "$1/small/demo.keys" >"$1/kept.keys"'
    if unshare -rm sh -c "$script" sh "$WORK" "$1" "$DATA" "$GAME" 2>/dev/null; then
        HOW="a 4 KiB tmpfs"
        return 0
    fi
    # No user namespaces here: the file may not grow past 4 KiB instead (the
    # write that would fails with EFBIG, as a full disk's with ENOSPC).
    HOW="ulimit -f 8 (4 KiB)"
    if [ "$1" = full ]; then limit=0; else limit=8; fi
    rm -f "$WORK/small/demo.keys"
    (cd "$DATA" && trap '' XFSZ && ulimit -f $limit &&
        timeout -s KILL 120 "$GAME" --playdemo "$WORK/whole.keys" --record "$WORK/small/demo.keys" 2>"$WORK/err")
    echo $? >"$WORK/code"
    cp "$WORK/small/demo.keys" "$WORK/kept.keys"
}

for state in filling full; do
    record_onto_small $state
    [ "$(cat "$WORK/code")" = 1 ] || fail "$state: --record ended with $(cat "$WORK/code"), not 1"
    [ "$(grep -c . "$WORK/err")" = 1 ] || fail "$state: not one line on stderr"
    grep -q "^krolan-vistre: --record $WORK/small/demo.keys: .*; the demo stops here$" "$WORK/err" ||
        fail "$state: the line does not say the demo stopped"
    size=$(wc -c <"$WORK/kept.keys")
    if [ $state = full ]; then
        [ "$size" = 0 ] || fail "full: $size bytes written onto a full disk"
        echo "ok: --record onto $HOW already full: one line, exit 1"
        continue
    fi
    [ "$size" -gt 1000 ] || fail "filling: only $size bytes kept"
    # What was kept is the start of the whole recording, in whole lines, and
    # a timeline krolan-replay reads.
    [ "$(tail -c 1 "$WORK/kept.keys" | od -An -c | tr -d ' ')" = '\n' ] || fail "filling: a line cut short"
    head -c "$size" "$WORK/whole.keys" | cmp -s - "$WORK/kept.keys" || fail "filling: not the start of the demo"
    "$REPLAY" --data "$DATA" --keys "$WORK/kept.keys" --passes 10 >/dev/null 2>"$WORK/err" ||
        fail "filling: the kept start is not a readable timeline"
    echo "ok: --record onto $HOW: one line, exit 1, $size bytes of whole lines kept"
done

# kill -9 while recording -----------------------------------------------------

# The session's events (an "activate" at passes 300 and 700) are written at
# once, so when one shows in the file the game is at its pass: two of them
# give the game's own speed, whatever the load on the machine. Two seconds
# after the second, kill -9: the file must hold all but at most one second of
# the passes played by then.
busy_demo 5000 | awk '$1 == 300 || $1 == 700 { $0 = $0 " activate" } { print }' >"$WORK/long.keys"
(cd "$DATA" && exec "$GAME" --playdemo "$WORK/long.keys" --record "$WORK/killed.keys" 2>"$WORK/err") &
PID=$!
now_ms() { date +%s%3N; }
# at_event PASS: waits until the event line of PASS is in the file; prints when.
at_event() {
    i=0
    until grep -q "^$1 .*activate$" "$WORK/killed.keys" 2>/dev/null; do
        [ $i -lt 1200 ] || return 1
        sleep 0.05
        i=$((i + 1))
    done
    now_ms
}
t300=$(at_event 300) || fail "the event of pass 300 was not recorded"
t700=$(at_event 700) || fail "the event of pass 700 was not recorded"
sleep 2
t_kill=$(now_ms)
kill -KILL $PID
wait $PID 2>/dev/null
PID=
last=$(last_pass "$WORK/killed.keys")
# Passes a second, and the pass the game had reached at the kill.
rate=$((400 * 1000 / (t700 - t300)))
played=$((700 + rate * (t_kill - t700) / 1000))
[ $((played - last)) -le "$rate" ] ||
    fail "kill -9: the file ends at pass $last, the game was near pass $played ($rate passes a second)"
echo "ok: kill -9 two seconds past pass 700: the file ends at pass $last of about $played played ($rate passes a second, $(((played - last) * 1000 / rate)) ms lost)"

# Damaged demos ---------------------------------------------------------------

printf '1\n300 esc\n310\n420 enter\n430 ctrl right\n520 ctrl up\n600 close\n' >"$WORK/base.keys"
(cd "$DATA" && timeout -s KILL 120 "$GAME" --playdemo "$WORK/base.keys" --record "$WORK/rec.keys" 2>"$WORK/err") ||
    fail "the base demo did not play"
grep -q '^# end after pass ' "$WORK/rec.keys" || fail "the recorded demo has no end line"
rec="$WORK/rec.keys"
# cut_at TEXT: the recording up to and including the first TEXT in it.
cut_at() {
    awk -v text="$1" '{ n = index($0, text); if (n) { printf "%s", substr($0, 1, n + length(text) - 1); exit } print }' "$rec"
}
cut_at "430 ct" >"$WORK/cut-word.keys"
cut_at "43" >"$WORK/cut-number.keys"
grep -v '^# end after' "$rec" >"$WORK/no-end.keys"
sed 's/^\(# end after pass [0-9]*\), score [0-9-]*/\1, score 999999/' "$rec" >"$WORK/wrong-end.keys"
cut_line=$(grep -n "^430 " "$rec" | cut -d: -f1)
end_line=$(sed -n 's/^# end after pass \([0-9]*\), score \([0-9-]*\), rand \([0-9]*\)$/pass \1, score \2, rand \3/p' "$rec")
cut_text="it ends in the middle of line $cut_line, which is left out: the demo was cut short and plays as far as it goes"
no_end_text='it has no end line ("# end after pass ..."): the demo was cut short and plays as far as it goes'

# play NAME EXPECTED END: plays the demo NAME; its stderr must be the one line
# "--playdemo FILE: EXPECTED". END "closes" waits for the demo's close, "term"
# sends one SIGTERM once the line is there (a cut demo runs on).
play() {
    file="$WORK/$1.keys"
    (cd "$DATA" && exec "$GAME" --playdemo "$file" 2>"$WORK/err") &
    PID=$!
    if [ "$3" = term ]; then
        wait_until 60 grep -q . "$WORK/err" || fail "$1: no message"
        wait_until 60 catches_term $PID || fail "$1: the game does not catch SIGTERM"
        kill -TERM $PID
    fi
    wait_until 120 gone $PID || fail "$1: the game did not end"
    wait $PID
    code=$?
    PID=
    [ "$code" = 0 ] || fail "$1: exit $code"
    [ "$(grep -c . "$WORK/err")" = 1 ] || fail "$1: not one line on stderr"
    [ "$(cat "$WORK/err")" = "krolan-vistre: --playdemo $file: $2" ] ||
        fail "$1: not the message '$2'"
    echo "ok: $1: $2"
}
play cut-word "$cut_text" term
play cut-number "$cut_text" term
play no-end "$no_end_text" closes
played=$(echo "$end_line" | sed 's/score [0-9-]*/score 999999/')
play wrong-end "this game ended after $end_line, but the demo's end line says $played: it did not play the game it recorded" closes
(cd "$DATA" && timeout -s KILL 120 "$GAME" --playdemo "$rec" 2>"$WORK/err") || fail "the whole demo failed"
grep -q . "$WORK/err" && fail "the whole demo gave a message"

# 50 MB of lines that close the game at pass 2: the demo is read through
# once, as it streams, before the game starts.
awk 'BEGIN { print "1 left"; print "2 close"; for (p = 3; p <= 4500000; p++) print p, (p % 2 ? "left" : "right") }' >"$WORK/huge.keys"
printf '1 left\n2 close\n' >"$WORK/small.keys"
[ "$(wc -c <"$WORK/huge.keys")" -ge 50000000 ] || fail "the huge demo is under 50 MB"
for demo in small huge; do
    start=$(date +%s%3N)
    (cd "$DATA" && /usr/bin/time -f %M -o "$WORK/$demo.kb" timeout -s KILL 120 "$GAME" --playdemo "$WORK/$demo.keys" 2>"$WORK/err") ||
        fail "the $demo demo did not play"
    eval "${demo}_ms=$(($(date +%s%3N) - start))"
    [ "$(cat "$WORK/err")" = "krolan-vistre: --playdemo $WORK/$demo.keys: $no_end_text" ] ||
        fail "the $demo demo: not the message for a demo without its end"
done
more=$(($(cat "$WORK/huge.kb") - $(cat "$WORK/small.kb")))
[ "$more" -lt 51200 ] || fail "the 50 MB demo took $more KiB more memory"
echo "ok: a 50 MB demo: $more KiB more memory, $huge_ms ms to play against $small_ms ms for a small one"
