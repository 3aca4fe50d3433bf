#!/usr/bin/env bash
# Times `reamwise --batch` on the 100,000-line C file of listing_speed.sh with the default
# settings side by side with Encoding=utf-8 and Wrap=1 (and with those and FormFeed=1), and
# compares the peak memory of a 1,000,000-line listing with that of a 10,000-line one in the
# UTF-8, wrapping mode, and that of a file holding one 100 MB line with it.
#
# The commands take turns, RUNS rounds of them (default 5), and each keeps its best wall-clock
# time, so that a moment of load on the machine touches them all alike.
#
# Usage: bench/text_modes_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
runs=${RUNS:-5}
[ -x "$build/shell/reamwise" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 10000 100000 1000000; do
    awk -v lines=$n -f bench/make_source.awk > "$work/src$n.c"
done
# One line of 100 MB: words of ASCII and of two- and three-byte characters.
awk 'BEGIN { w = "count = value; na\303\257ve caf\303\251 \342\200\224 \316\225\316\273 ";
             s = w; while (length(s) < 1048576) s = s s;
             for (i = 0; i < 100; i++) printf "%s", substr(s, 1, 1048576); print "" }' \
    > "$work/oneline.txt"
mkdir -p "$work/default/quill" "$work/modern" "$work/paged" "$work/out"
printf '[Reamwise]\nEncoding=utf-8\nWrap=1\n' > "$work/modern/quill.ini"
printf '[Reamwise]\nEncoding=utf-8\nWrap=1\nFormFeed=1\n' > "$work/paged/quill.ini"
cd "$work/out"

# The wall-clock seconds of a command, to the millisecond, with its settings in folder $1.
seconds() {
    local config=$1 start=$EPOCHREALTIME
    shift
    XDG_CONFIG_HOME=$config "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# Peak resident memory of a command with its settings in folder $1, in KiB.
peak() {
    local config=$1
    shift
    rm -f "$work"/out/*.pdf
    XDG_CONFIG_HOME=$config /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

big=$work/src100000.c
plain="" modern="" paged=""
for _ in $(seq "$runs"); do
    rm -f "$work"/out/*.pdf
    plain=$(least "$(seconds "$work/default" "$reamwise" --batch "$big")" "$plain")
    modern=$(least "$(seconds "$work/modern" "$reamwise" --batch "$big")" "$modern")
    paged=$(least "$(seconds "$work/paged" "$reamwise" --batch "$big")" "$paged")
done

# Pages of each listing, as the batch mode reports them: wrapping prints every character of the
# long lines, where the defaults print the part of each that fits its column.
pages() {
    rm -f "$work"/out/*.pdf
    XDG_CONFIG_HOME=$1 "$reamwise" --batch "$big" 2>&1 | sed -n 's/.*: \([0-9]*\) pages* printed.*/\1/p'
}
plain_pages=$(pages "$work/default")
modern_pages=$(pages "$work/modern")

small=$(peak "$work/modern" "$reamwise" --batch "$work/src10000.c")
large=$(peak "$work/modern" "$reamwise" --batch "$work/src1000000.c")
start=$EPOCHREALTIME
line=$(peak "$work/modern" "$reamwise" --batch "$work/oneline.txt")
line_seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "100,000 lines, best of $runs:"
printf '  %-40s %7s s\n' "defaults" "$plain" "Encoding=utf-8, Wrap=1" "$modern" \
    "Encoding=utf-8, Wrap=1, FormFeed=1" "$paged"
echo "  utf-8 and wrap / defaults: $(ratio "$modern" "$plain") (at most 1.30)"
echo "  pages: defaults $plain_pages, utf-8 and wrap $modern_pages," \
    "ratio $(ratio "$modern_pages" "$plain_pages")"
echo "peak memory with utf-8 and wrap: 10,000 lines ${small} KiB, 1,000,000 lines ${large} KiB," \
    "ratio $(ratio "$large" "$small") (at most 1.20)"
echo "one line of 100 MB with utf-8 and wrap: peak ${line} KiB (${line_seconds} s)," \
    "ratio to 10,000 lines $(ratio "$line" "$small")"
