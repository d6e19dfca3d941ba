#!/bin/sh
# Strange things in place of every file the game and its tools read: a FIFO
# (opened as a file it would block for ever), a folder, a link loop,
# /dev/zero, an empty file and a huge sparse one. Each gives its line on
# stderr naming the file and why, and the program ends by itself or at the
# first SIGTERM; a hang fails the case at its deadline. The data files go
# through krolan-replay (every file) and the real game (one of each kind);
# the settings file, demos, the soundfont and krolan-replay's timeline
# through the programs that read them. Last, a stage file that is a FIFO met
# mid-game in a real window.
#   strange_files.sh BUILD_DIR
# With TIMES=FILE each case's seconds from the signal (or start) to the exit
# are appended there.
set -u

if [ "${1:-}" = "--case" ]; then
    MODE=case
    shift
fi
BUILD="$(cd "$1" && pwd)"
shift
GAME="$BUILD/krolan-vistre"
REPLAY="$BUILD/krolan-replay"
DATA="$BUILD/data"
KINDS="fifo folder loop zero empty sparse"
# gone, catches_term, wait_until and the X session helpers.
. "$(dirname "$0")/lib/x_session.sh"

# make_strange KIND PATH: puts the strange thing at PATH.
make_strange() {
    rm -rf "$2"
    case "$1" in
        fifo) mkfifo "$2" ;;
        folder) mkdir "$2" ;;
        loop) ln -s "$(basename "$2")" "$2" ;;
        zero) ln -s /dev/zero "$2" ;;
        empty) : >"$2" ;;
        sparse) truncate -s 100G "$2" ;;
    esac
}

# The reason the reader gives for KIND; empty where the file opens and what
# refuses it depends on the file.
reason_of() {
    case "$1" in
        fifo) echo "it is a FIFO, not a file" ;;
        folder) echo "it is a folder, not a file" ;;
        loop) echo "Too many levels of symbolic links" ;;
        zero) echo "it is a device, not a file" ;;
        sparse) echo "it is larger than" ;;
        *) echo "" ;;
    esac
}

now_ms() { date +%s%3N; }

# finish_run PID SIGNAL: waits up to 30 s for PID to end; with SIGNAL "term"
# it is sent one SIGTERM first (no second one ever), once it catches it.
# Sets CODE to the exit code ("hang" when it did not end) and MS to the
# milliseconds the end took.
finish_run() {
    pid=$1
    if [ "$2" = term ]; then
        i=0
        while ! catches_term "$pid" && ! gone "$pid" && [ $i -lt 300 ]; do
            sleep 0.1
            i=$((i + 1))
        done
    fi
    start=$(now_ms)
    [ "$2" = term ] && kill -TERM "$pid" 2>/dev/null
    i=0
    while ! gone "$pid" && [ $i -lt 300 ]; do sleep 0.05; i=$((i + 1)); done
    if ! gone "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        CODE=hang
        return
    fi
    MS=$(($(now_ms) - start))
    wait "$pid"
    CODE=$?
}

# wait_line FILE TEXT: up to 30 s for a line holding TEXT in FILE.
wait_line() {
    i=0
    while ! grep -qF -- "$2" "$1" 2>/dev/null; do
        [ $i -lt 300 ] || return 1
        sleep 0.1
        i=$((i + 1))
    done
}

# The attract cycle into the stage and a little play (the stage files are
# read at its start).
timeline() {
    printf '1\n300 esc\n310\n420 enter\n430 ctrl right\n520 ctrl up\n620\n'
}

fail_case() {
    echo "FAIL $*"
    [ -f "$work/err" ] && head -c 2000 "$work/err" | sed 's/^/  stderr: /'
    rm -rf "$work"
    exit 1
}

# ok_case NAME KIND MS: the case passed, taking MS milliseconds to end.
ok_case() {
    echo "ok $1 $2 $3"
    [ -n "${TIMES:-}" ] && echo "$3 $1 $2" >>"$TIMES"
    rm -rf "$work"
    exit 0
}

# A data file through krolan-replay: the game runs on without it and ends
# when the passes are done; one line names the file and why.
case_replay_data() {
    name=$1 kind=$2
    for f in "$DATA"/*; do ln -s "$f" "$work/${f##*/}"; done
    make_strange "$kind" "$work/$name"
    timeline >"$work/keys"
    if [ "$name" = boss_approach.keys ]; then
        # Read only for the boss practice, which cannot start without it.
        "$REPLAY" --data "$work" --practice boss --passes 100 >"$work/out" 2>"$work/err" &
        finish_run $! wait
        [ "$CODE" = hang ] && fail_case "replay $name $kind: no end within 30 s"
        [ "$CODE" = 0 ] && [ "$kind" != empty ] && fail_case "replay $name $kind: exit 0"
        text="krolan-replay: --practice boss: $name in the data folder: $(reason_of "$kind")"
        [ "$kind" = empty ] && text="krolan-replay: --practice boss: "
        grep -qF -- "$text" "$work/err" || fail_case "replay $name $kind: no line '$text'"
        ok_case "replay:$name" "$kind" "$MS"
    fi
    "$REPLAY" --data "$work" --keys "$work/keys" --passes 800 >"$work/out" 2>"$work/err" &
    finish_run $! wait
    [ "$CODE" = hang ] && fail_case "replay $name $kind: no end within 30 s"
    [ "$CODE" = 0 ] || fail_case "replay $name $kind: exit $CODE"
    tail -1 "$work/out" | grep -q '"end":"passes"' || fail_case "replay $name $kind: $(tail -1 "$work/out")"
    lines=$(grep -c . "$work/err")
    # The headless backend opens a song without reading it: an empty one
    # passes there (the real game's case below refuses it).
    if [ "$kind" = empty ] && [ "${name%.mid}" != "$name" ]; then
        [ "$lines" = 0 ] || fail_case "replay $name $kind: a line for a song the backend takes"
        ok_case "replay:$name" "$kind" "$MS"
    fi
    [ "$lines" = 1 ] || fail_case "replay $name $kind: $lines lines on stderr, not one"
    grep -q "^krolan-vistre: $name in $work: $(reason_of "$kind")" "$work/err" ||
        fail_case "replay $name $kind: the line does not name the file and why"
    ok_case "replay:$name" "$kind" "$MS"
}

# A data file in the real game: its line at the start, then one SIGTERM
# ends it. Without the palette or a bank the game does not start: it names
# the file in its message and ends by itself.
case_game_data() {
    name=$1 kind=$2
    for f in "$DATA"/*; do ln -s "$f" "$work/${f##*/}"; done
    make_strange "$kind" "$work/$name"
    cd "$work" || fail_case "no $work"
    "$GAME" --window --data "$work" 2>"$work/err" &
    pid=$!
    reason=$(reason_of "$kind")
    case "$name" in
        krolan.pal | *.spr | *.img)
            if [ "$name" = font1.spr ] || [ "$kind" = empty ]; then
                wait_line "$work/err" "$name in $work: $reason" || fail_case "game $name $kind: no line"
                finish_run $pid term
                expected=0
            else
                finish_run $pid wait
                grep -q "^    $name: $reason" "$work/err" ||
                    fail_case "game $name $kind: the message does not name the file and why"
                expected=1
            fi
            ;;
        *)
            if [ "$name" = icon.png ]; then
                text="icon.png in $work: ${reason:-not a PNG picture}"
            else
                text="$name in $work: $reason"
            fi
            wait_line "$work/err" "$text" || fail_case "game $name $kind: no line '$text'"
            finish_run $pid term
            expected=0
            ;;
    esac
    [ "$CODE" = hang ] && fail_case "game $name $kind: no end within 30 s of one SIGTERM"
    [ "$CODE" = "$expected" ] || fail_case "game $name $kind: exit $CODE, not $expected"
    ok_case "game:$name" "$kind" "$MS"
}

# The settings file: one warning, and the game plays with the usual
# settings until one SIGTERM ends it. An empty file is a valid one; a huge
# one is read only as far as a settings file goes.
case_settings() {
    kind=$1
    mkdir -p "$work/config/krolan-vistre"
    file="$work/config/krolan-vistre/settings.ini"
    make_strange "$kind" "$file"
    XDG_CONFIG_HOME="$work/config" "$GAME" --window --data "$DATA" 2>"$work/err" &
    pid=$!
    case "$kind" in
        empty) text="" ;;
        sparse) text="$file: longer than 1 MiB; only its start is read" ;;
        *) text="$file: cannot be read ($(reason_of "$kind")); playing with the usual settings" ;;
    esac
    if [ -n "$text" ]; then
        wait_line "$work/err" "$text" || fail_case "settings $kind: no line '$text'"
    fi
    finish_run $pid term
    [ "$CODE" = hang ] && fail_case "settings $kind: no end within 30 s of one SIGTERM"
    [ "$CODE" = 0 ] || fail_case "settings $kind: exit $CODE"
    [ -z "$text" ] && grep -q . "$work/err" && fail_case "settings $kind: a line for a valid file"
    ok_case "settings" "$kind" "$MS"
}

# --playdemo, --record and --soundfont: refused before the game starts (exit
# 2, one line and the usage) where they are no file to use.
case_option() {
    option=$1 kind=$2
    file="$work/named"
    make_strange "$kind" "$file"
    "$GAME" --window --data "$DATA" "$option" "$file" 2>"$work/err" &
    pid=$!
    reason=$(reason_of "$kind")
    signal=wait expected=2
    case "$option:$kind" in
        --playdemo:empty)
            text="--playdemo $file: it has no end line" signal=term expected=0 ;;
        --record:empty | --record:sparse)
            # A file to write over: the game records into it.
            text="" signal=term expected=0 ;;
        --soundfont:empty)
            text="soundfont $file: not a SoundFont 2 file" signal=term expected=0 ;;
        *) text="$option $file: $reason" ;;
    esac
    if [ -n "$text" ]; then
        wait_line "$work/err" "krolan-vistre: $text" || fail_case "$option $kind: no line '$text'"
    elif [ "$signal" = term ]; then
        wait_line "$file" "# krolan-vistre demo" || fail_case "$option $kind: nothing recorded"
    fi
    finish_run $pid $signal
    [ "$CODE" = hang ] && fail_case "$option $kind: no end within 30 s"
    [ "$CODE" = "$expected" ] || fail_case "$option $kind: exit $CODE, not $expected"
    # Refused: the one line, then only the usage (however many lines it takes).
    if [ "$expected" = 2 ]; then
        sed -n 2p "$work/err" | grep -q '^usage: ' && [ -z "$(sed 1d "$work/err" | grep -v '^usage: \|^ ')" ] ||
            fail_case "$option $kind: not the one line and the usage"
    fi
    ok_case "game:$option" "$kind" "$MS"
}

# krolan-replay's timeline: exit 2 with one line naming it, for anything that
# is no timeline file; an empty one is an empty timeline.
case_keys() {
    kind=$1
    file="$work/keys"
    make_strange "$kind" "$file"
    "$REPLAY" --data "$DATA" --keys "$file" --passes 50 >"$work/out" 2>"$work/err" &
    finish_run $! wait
    [ "$CODE" = hang ] && fail_case "replay --keys $kind: no end within 30 s"
    if [ "$kind" = empty ]; then
        [ "$CODE" = 0 ] || fail_case "replay --keys empty: exit $CODE"
    else
        [ "$CODE" = 2 ] || fail_case "replay --keys $kind: exit $CODE, not 2"
        grep -q "^krolan-replay: $file: $(reason_of "$kind")" "$work/err" ||
            fail_case "replay --keys $kind: the line does not name the file and why"
    fi
    ok_case "replay:--keys" "$kind" "$MS"
}

if [ "${MODE:-}" = case ]; then
    work="$(mktemp -d)"
    # No X server: the game's window and any message box go nowhere.
    unset DISPLAY
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_CONFIG_HOME=
    mkdir -p "$HOME"
    what=$1
    shift
    "case_$what" "$@"
fi

# The real game in a real window meets a stage file that is a FIFO when its
# demo starts the stage: it says so, goes on playing the stage without that
# layer (its picture keeps changing), and one SIGTERM ends it.
window_case() {
    for tool in Xvfb matchbox-window-manager import; do
        command -v "$tool" >/dev/null || { echo "FAIL window: missing $tool"; return 1; }
    done
    WORK="$(mktemp -d)"
    work="$WORK"
    start_xvfb "$WORK" || { echo "FAIL window: Xvfb did not start"; return 1; }
    start_wm matchbox-window-manager -use_titlebar no || { echo "FAIL window: no window manager"; return 1; }
    mkdir -p "$WORK/data" "$WORK/home"
    for f in "$DATA"/*; do ln -s "$f" "$WORK/data/${f##*/}"; done
    make_strange fifo "$WORK/data/stage1_1.tle"
    timeline >"$WORK/keys"
    HOME="$WORK/home" XDG_CONFIG_HOME= SDL_AUDIODRIVER=dummy \
        "$GAME" --window --data "$WORK/data" --playdemo "$WORK/keys" 2>"$WORK/err" &
    pid=$!
    wait_line "$WORK/err" "stage1_1.tle in $WORK/data: it is a FIFO, not a file" ||
        fail_case "window: no line for the stage file"
    gone $pid && fail_case "window: the game ended at the stage file"
    # Still playing: the picture goes on changing.
    shot_shows before true || fail_case "window: no screenshot"
    moving() { shot_shows now true && ! cmp -s "$WORK/before.png" "$WORK/now.png"; }
    wait_until 60 moving || fail_case "window: the picture stopped at the stage file"
    finish_run $pid term
    [ "$CODE" = hang ] && fail_case "window: no end within 30 s of one SIGTERM"
    [ "$CODE" = 0 ] || fail_case "window: exit $CODE"
    echo "ok window:stage1_1.tle fifo $MS"
    pid=
    kill $WM_PID $XVFB_PID 2>/dev/null
    WM_PID= XVFB_PID=
    rm -rf "$WORK"
}

[ -x "$GAME" ] && [ -x "$REPLAY" ] || { echo "no game or replay tool in $BUILD"; exit 1; }
cases="$(mktemp)"
results="$(mktemp)"
pid= WM_PID= XVFB_PID= WORK=
trap 'kill $pid $WM_PID $XVFB_PID 2>/dev/null; rm -rf "$cases" "$results" "$WORK"' EXIT
window_case
for kind in $KINDS; do
    for f in "$DATA"/*; do
        name=${f##*/}
        [ "$name" = icon.png ] || echo "replay_data $name $kind"
    done
    for name in krolan.pal player.spr font1.spr opening.img stage1.mid start.wav icon.png; do
        echo "game_data $name $kind"
    done
    echo "settings $kind"
    for option in --playdemo --record --soundfont; do echo "option $option $kind"; done
    echo "keys $kind"
done >"$cases"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
# Each line of the table is one run, as many at once as there are cores.
xargs -P "$jobs" -L 1 "$0" --case "$BUILD" <"$cases" >"$results" 2>&1
total=$(($(grep -c . "$cases") + 1))  # and the window's case
failures=$(grep -c '^FAIL' "$results")
grep -A40 '^FAIL' "$results" | head -100
slowest=$(grep '^ok ' "$results" | sort -k4 -n | tail -1)
[ "$failures" -eq 0 ] || { echo "$failures of $total strange-file cases failed"; exit 1; }
[ "$(grep -c '^ok ' "$results")" -eq "$((total - 1))" ] || { cat "$results"; echo "not every case reported"; exit 1; }
echo "ok: $total strange-file cases; the slowest end: ${slowest#ok } ms"
