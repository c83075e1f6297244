#!/bin/sh
# With --tree, the pages of a set of rows do not depend on how the rows are
# split: GNU parallel spreading them over four runs at once gives the same
# names and bytes as one run over the whole tree.
# usage: parallel_tree.sh VARNOLET_SWEEP
set -eu
sweep=$1
command -v parallel >/dev/null 2>&1 || { echo "GNU parallel is missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/parallel-tree.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/src
for d in $(seq 1 20); do
    mkdir -p "$src/d$d/sub"
    for f in $(seq 1 10); do
        printf 'file %s %s <&>\ncaf\303\251\n' "$d" "$f" >"$src/d$d/f$f.txt"
        printf 'x%s' "$f" >"$src/d$d/sub/f$f"
    done
done
# A name and its own page name side by side in one folder.
printf 'page' >"$src/d1/f1.txt.txt"
mkdir "$work/split" "$work/whole"
(cd "$work" && find src -type f -print0 |
    parallel --will-cite -0 -X -j4 "$sweep" -q --tree --base src -o split)
"$sweep" -q --tree -o "$work/whole" "$src"
diff -r "$work/split" "$work/whole"
count=$(find "$work/whole" -type f | wc -l)
[ "$count" -eq 401 ] || { echo "expected 401 pages, found $count"; exit 1; }
