#!/bin/sh
# The box a game without its data shows goes with the game. The data folder
# given holds everything but a palette that is a FIFO and a sprite bank that
# is a folder: the message names both, and the box shows in the X server.
# One SIGTERM to the game then ends it, and no process of it is left: none
# of its children, and no window with the box's title.
set -u
. "$(dirname "$0")/lib/x_session.sh"
fail() {
    echo "FAIL: $*"
    sed 's/^/  stderr: /' "$WORK/stderr" 2>/dev/null
    exit 1
}
x_test "$1" xwininfo pgrep
BOX_PIDS=
trap 'kill $BOX_PIDS 2>/dev/null; end_x_session' EXIT
mkdir "$WORK/data"

for f in "$BUILD"/data/*; do ln -s "$f" "$WORK/data/${f##*/}"; done
rm "$WORK/data/krolan.pal" "$WORK/data/player.spr"
mkfifo "$WORK/data/krolan.pal"
mkdir "$WORK/data/player.spr"

# A window of the X server with the box's title.
box_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Krolan Vistre"'; }
no_box() { ! box_shown; }

"$GAME" --window --data "$WORK/data" 2>"$WORK/stderr" &
GAME_PID=$!
wait_until 60 box_shown || fail "no box came"
grep -qx '    krolan.pal: it is a FIFO, not a file' "$WORK/stderr" ||
    fail "the message does not say the palette is a FIFO"
grep -qx '    player.spr: it is a folder, not a file' "$WORK/stderr" ||
    fail "the message does not say the bank is a folder"
# The box's processes: the game's children and theirs.
BOX_PIDS=$(pgrep -P "$GAME_PID")
[ -n "$BOX_PIDS" ] || fail "the box is not shown from a child of the game"
for child in $BOX_PIDS; do BOX_PIDS="$BOX_PIDS $(pgrep -P "$child")"; done

kill -TERM "$GAME_PID"
wait_until 30 gone "$GAME_PID" || fail "one SIGTERM did not end the game"
wait "$GAME_PID"
code=$?
GAME_PID=
[ "$code" = 1 ] || fail "the game without data ended with $code, not 1"
for pid in $BOX_PIDS; do
    wait_until 30 gone "$pid" || fail "process $pid of the box outlived the game"
done
wait_until 30 no_box || fail "the box's window outlived the game"
BOX_PIDS=
echo "ok: the box named both files and went with the game"
