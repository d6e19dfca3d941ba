#!/bin/sh
# Prints the include graph between the folders under src/, from the sources'
# own #include lines, one edge a line: "from -> to (number of includes)".
# Every folder directly under src/ is a layer's include root, so an include
# "video/display.h" is the file src/<layer>/video/display.h of whichever layer
# holds it. Exits 1, naming them, when two folders include each other or the
# folders form any other cycle; 0 otherwise. Usage: include_graph.sh [SRC_DIR]
set -eu
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

roots=$(find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||' | sort)

# "from to" per include, folders relative to src/.
edges=$(
    find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
    while read -r file; do
        from=$(dirname "$file")
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
        while read -r inc; do
            to=""
            if [ -f "$from/$inc" ]; then
                to=$(dirname "$from/$inc")
            else
                for root in $roots; do
                    if [ -f "$root/$inc" ]; then to=$(dirname "$root/$inc"); break; fi
                done
            fi
            # Normalise "a/b/../c" and skip includes within one folder.
            [ -n "$to" ] || continue
            to=$(cd "$to" && pwd -P)
            here=$(pwd -P)
            to=${to#"$here"/}
            [ "$to" = "$from" ] || echo "$from $to"
        done
    done | sort | uniq -c | awk '{print $2, $3, $1}'
)

echo "$edges" | awk 'NF == 3 {printf "%s -> %s (%d)\n", $1, $2, $3}'

# A cycle exists when some folder reaches itself; report two-way pairs by name.
echo "$edges" | awk '
NF == 3 { edge[$1, $2] = 1; out[$1] = out[$1] " " $2; nodes[$1] = 1; nodes[$2] = 1 }
END {
    bad = 0
    for (key in edge) {
        split(key, p, SUBSEP)
        if ((p[2], p[1]) in edge && p[1] < p[2]) {
            printf "two-way pair: %s <-> %s\n", p[1], p[2] > "/dev/stderr"; bad = 1
        }
    }
    # Depth-first search for any longer cycle.
    for (n in nodes) state[n] = 0
    for (n in nodes) if (state[n] == 0 && visit(n)) bad = 1
    exit bad
}
function visit(n,    list, count, i, m, found) {
    state[n] = 1
    count = split(out[n], list, " ")
    found = 0
    for (i = 1; i <= count; i++) {
        m = list[i]
        if (state[m] == 1) { printf "cycle through: %s -> %s\n", n, m > "/dev/stderr"; found = 1 }
        else if (state[m] == 0 && visit(m)) found = 1
    }
    state[n] = 2
    return found
}'
