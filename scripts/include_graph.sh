#!/bin/sh
# Prints the include graph under src/, from the sources' own #include lines,
# one edge a line: "from -> to (number of includes)". First the folders, then
# inside each folder its files, a header and its .cpp counted as one file
# ("shell/entry" is shell/entry.h with shell/entry.cpp), marked "file".
# Every folder directly under src/ is a layer's include root, so an include
# "video/display.h" is the file src/<layer>/video/display.h of whichever layer
# holds it. Exits 1, naming them, when two folders or two files of a folder
# include each other, or when either form any other cycle; 0 otherwise.
# Usage: include_graph.sh [SRC_DIR]
set -eu
src=${1:-"$(dirname "$0")/../src"}
cd "$src"
here=$(pwd -P)

roots=$(find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||' | sort)

# "folder FROM TO" for an include between two folders, "file FROM TO" for one
# between two files of one folder, paths relative to src/ and files without
# their .h or .cpp.
edges=$(
    find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
    while read -r file; do
        from=$(dirname "$file")
        self=${file%.*}
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
        while read -r inc; do
            target=""
            if [ -f "$from/$inc" ]; then
                target="$from/$inc"
            else
                for root in $roots; do
                    if [ -f "$root/$inc" ]; then target="$root/$inc"; break; fi
                done
            fi
            [ -n "$target" ] || continue
            # Normalise "a/b/../c".
            to=$(cd "$(dirname "$target")" && pwd -P)
            to=${to#"$here"/}
            if [ "$to" != "$from" ]; then
                echo "folder $from $to"
            else
                name=$(basename "$target")
                other="$to/${name%.*}"
                [ "$other" = "$self" ] || echo "file $self $other"
            fi
        done
    done | sort | uniq -c | awk '{print $2, $3, $4, $1}'
)

echo "$edges" | awk '
$1 == "folder" && NF == 4 { printf "%s -> %s (%d)\n", $2, $3, $4 }'
echo "$edges" | awk '
$1 == "file" && NF == 4 { printf "file %s -> %s (%d)\n", $2, $3, $4 }'

# A cycle exists when some folder, or some file within its folder, reaches
# itself; two-way pairs are named as such.
echo "$edges" | awk '
NF == 4 {
    kind[$2] = $1; kind[$3] = $1
    edge[$2, $3] = 1; out[$2] = out[$2] " " $3; nodes[$2] = 1; nodes[$3] = 1
}
END {
    bad = 0
    for (key in edge) {
        split(key, p, SUBSEP)
        if ((p[2], p[1]) in edge && p[1] < p[2]) {
            printf "two-way pair of %ss: %s <-> %s\n", kind[p[1]], p[1], p[2] > "/dev/stderr"
            bad = 1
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
