#!/usr/bin/env bash
# Times one document of many files: every .h file under /usr/include (or the folder INCLUDE
# names), in byte order, printed by `reamwise --files-from=LIST --toc -o out.pdf` (one PDF
# with an outline, page labels and a contents page) side by side with
# `enscript -2r -C --toc -o out.ps` on the same list; the same reamwise run held to one core
# (taskset -c 0) against the run on every core, and whether both wrote the same document; and
# the peak memory of the whole document against that of the largest of its files alone.
#
# The commands take turns, RUNS rounds of them (default 5), and each keeps its best wall-clock
# time, so that a moment of load on the machine touches them all alike.
#
# Usage: bench/documents_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
runs=${RUNS:-5}
include=${INCLUDE:-/usr/include}
tools/setup enscript time util-linux
[ -x "$build/shell/reamwise" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # default settings, the built-in PDF printer
find "$include" -type f -name '*.h' -print | LC_ALL=C sort > "$work/list"
mapfile -t files < "$work/list"
largest=$(du -b "${files[@]}" | sort -n | tail -n 1 | cut -f 2)
cd "$work"

# The wall-clock seconds of a command, to the millisecond.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
peak() {
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time"
}

ours="" one="" theirs=""
for _ in $(seq "$runs"); do
    ours=$(least "$(seconds "$reamwise" --files-from=list --toc -o all.pdf)" "$ours")
    one=$(least "$(seconds taskset -c 0 "$reamwise" --files-from=list --toc -o one.pdf)" "$one")
    theirs=$(least "$(seconds enscript -q -2r -C --toc -o all.ps "${files[@]}")" "$theirs")
done
pages=$(pdfinfo all.pdf | awk '/^Pages:/ { print $2 }')
# The cores change when the pages are compressed, never what the document holds.
undated() { sed 's|/CreationDate *([^)]*)||' "$1"; }
if cmp -s <(undated all.pdf) <(undated one.pdf); then same=yes; else same=NO; fi
whole=$(peak "$reamwise" --files-from=list --toc -o all.pdf)
single=$(peak "$reamwise" -o single.pdf "$largest")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "${#files[@]} files under $include, $pages pages, best of $runs:"
printf '  %-52s %8s s\n' "reamwise --files-from --toc -o (PDF, outline)" "$ours"
printf '  %-52s %8s s\n' "the same on one core (taskset -c 0)" "$one"
printf '  %-52s %8s s\n' "enscript -2r -C --toc (PostScript)" "$theirs"
echo "  reamwise / enscript:          $(ratio "$ours" "$theirs") (at most 0.50)"
echo "  one core / every core:        $(ratio "$one" "$ours") (at least 1.60)"
echo "  the same document on one core as on every core (but its date): $same"
echo "peak memory: the document ${whole} KiB, its largest file alone ${single} KiB" \
    "($largest), ratio $(ratio "$whole" "$single") (at most 1.50)"
