#!/usr/bin/env bash
# Times one document of many files: every .h file under /usr/include (or the folder INCLUDE
# names), in byte order, printed by `reamwise --files-from=LIST --toc -o out.pdf` (one PDF
# with an outline, page labels and a contents page) side by side with
# `enscript -2r -C --toc -o out.ps` on the same list; the same reamwise run held to one core
# (taskset -c 0) against the run on every core, and whether both wrote the same document; and
# the peak memory of the whole document against that of the largest of its files alone.
#
# The commands take turns, RUNS rounds of them (default 5), so that a moment of load on the
# machine touches them all alike; the median of each is printed with the least and the most,
# and the ratios are those of the medians. Peak memory is the median of three runs of each.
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
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }'
}
# "median least most" of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# Peak resident memory of a command, in KiB.
peak() {
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time"
}

: >ours; : >one; : >theirs; : >whole; : >single
for _ in $(seq "$runs"); do
    seconds "$reamwise" --files-from=list --toc -o all.pdf >>ours
    seconds taskset -c 0 "$reamwise" --files-from=list --toc -o one.pdf >>one
    seconds enscript -q -2r -C --toc -o all.ps "${files[@]}" >>theirs
done
for _ in 1 2 3; do
    peak "$reamwise" --files-from=list --toc -o all.pdf >>whole
    peak "$reamwise" -o single.pdf "$largest" >>single
done
pages=$(pdfinfo all.pdf | awk '/^Pages:/ { print $2 }')
# The cores change when the pages are compressed, never what the document holds.
undated() { sed 's|/CreationDate *([^)]*)||' "$1"; }
if cmp -s <(undated all.pdf) <(undated one.pdf); then same=yes; else same=NO; fi
read -r o ol oh < <(spread <ours)
read -r c cl ch < <(spread <one)
read -r t tl th < <(spread <theirs)
read -r w wl wh < <(spread <whole)
read -r g gl gh < <(spread <single)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "${#files[@]} files under $include, $pages pages; medians of $runs runs in turn (least-most):"
printf '  %-48s %s s (%s-%s)\n' "reamwise --files-from --toc -o (PDF, outline)" "$o" "$ol" "$oh"
printf '  %-48s %s s (%s-%s)\n' "the same on one core (taskset -c 0)" "$c" "$cl" "$ch"
printf '  %-48s %s s (%s-%s)\n' "enscript -2r -C --toc (PostScript)" "$t" "$tl" "$th"
echo "  reamwise / enscript:          $(ratio "$o" "$t") (at most 0.50)"
echo "  one core / every core:        $(ratio "$c" "$o") (at least 1.60)"
echo "  the same document on one core as on every core (but its date): $same"
echo "peak memory, medians of 3 (least-most): the document $w KiB ($wl-$wh), its largest file" \
    "alone $g KiB ($gl-$gh) ($largest), ratio $(ratio "$w" "$g") (at most 1.50)"
