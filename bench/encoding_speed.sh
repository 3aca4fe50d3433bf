#!/usr/bin/env bash
# Times `reamwise --batch` on the 100,000-line C file of listing_speed.sh with the default
# settings side by side with --encoding=auto --wrap --form-feed, on the file as it is (UTF-8)
# and on a copy in Latin-1 (read through iconv after uchardet's guess), and compares the cost
# of each printed page. Then compares the peak memory of 1,000,000 lines with that of 10,000
# lines with those options, and measures a file of one 100 MB line in Latin-1.
#
# The commands take turns, RUNS rounds of them (default 5), and each keeps its best wall-clock
# time, so that a moment of load on the machine touches them all alike.
#
# Usage: bench/encoding_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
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
    # Comments with accented letters, so that the Latin-1 copies are no ASCII.
    awk -v lines=$n -f bench/make_source.awk |
        awk '{ print } NR % 10 == 0 { print "/* d\303\251j\303\240 vu, na\303\257ve caf\303\251 */" }' \
            > "$work/src$n.c"
    iconv -f utf-8 -t latin1 "$work/src$n.c" > "$work/latin$n.c"
done
# One line of 100 MB of Latin-1.
awk 'BEGIN { w = "count = value; na\357ve caf\351 cr\350me br\373l\351e ";
             s = w; while (length(s) < 1048576) s = s s;
             for (i = 0; i < 100; i++) printf "%s", substr(s, 1, 1048576); print "" }' \
    > "$work/oneline.txt"
mkdir -p "$work/config" "$work/out"
cd "$work/out"
auto=(--encoding=auto --wrap --form-feed)

# The wall-clock seconds of a command, to the millisecond.
seconds() {
    local start=$EPOCHREALTIME
    XDG_CONFIG_HOME=$work/config "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# Peak resident memory of a command, in KiB.
peak() {
    rm -f "$work"/out/*.pdf
    XDG_CONFIG_HOME=$work/config /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}
# Pages of a listing, as the batch mode reports them.
pages() {
    rm -f "$work"/out/*.pdf
    XDG_CONFIG_HOME=$work/config "$reamwise" --batch "$@" 2>&1 |
        sed -n 's/.*: \([0-9]*\) pages* printed.*/\1/p'
}

utf=$work/src100000.c latin=$work/latin100000.c
plain="" autoUtf="" autoLatin=""
for _ in $(seq "$runs"); do
    rm -f "$work"/out/*.pdf
    plain=$(least "$(seconds "$reamwise" --batch "$utf")" "$plain")
    autoUtf=$(least "$(seconds "$reamwise" --batch "${auto[@]}" "$utf")" "$autoUtf")
    autoLatin=$(least "$(seconds "$reamwise" --batch "${auto[@]}" "$latin")" "$autoLatin")
done
plainPages=$(pages "$utf")
autoUtfPages=$(pages "${auto[@]}" "$utf")
autoLatinPages=$(pages "${auto[@]}" "$latin")

small=$(peak "$reamwise" --batch "${auto[@]}" "$work/latin10000.c")
large=$(peak "$reamwise" --batch "${auto[@]}" "$work/latin1000000.c")
start=$EPOCHREALTIME
line=$(peak "$reamwise" --batch "${auto[@]}" "$work/oneline.txt")
lineSeconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')

perPage() { awk -v s="$1" -v p="$2" 'BEGIN { printf "%.2f", 1000 * s / p }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
plainCost=$(perPage "$plain" "$plainPages")
utfCost=$(perPage "$autoUtf" "$autoUtfPages")
latinCost=$(perPage "$autoLatin" "$autoLatinPages")
echo "100,000 lines (and 10,000 comments), best of $runs:"
printf '  %-50s %7s s %6s pages %6s ms a page\n' \
    "defaults" "$plain" "$plainPages" "$plainCost" \
    "${auto[*]}, UTF-8 file" "$autoUtf" "$autoUtfPages" "$utfCost" \
    "${auto[*]}, Latin-1 file" "$autoLatin" "$autoLatinPages" "$latinCost"
echo "  cost a page / defaults: UTF-8 $(ratio "$utfCost" "$plainCost")," \
    "Latin-1 $(ratio "$latinCost" "$plainCost") (at most 1.20)"
echo "peak memory with ${auto[*]}: 10,000 lines ${small} KiB, 1,000,000 lines ${large} KiB," \
    "ratio $(ratio "$large" "$small") (at most 1.20)"
echo "one Latin-1 line of 100 MB: peak ${line} KiB (${lineSeconds} s)," \
    "ratio to 10,000 lines $(ratio "$line" "$small")"
