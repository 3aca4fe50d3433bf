#!/usr/bin/env bash
# Naming many listings of one name: `reamwise --batch` prints COUNT files (default 4000) into
# one folder on the PDF printer, each file in a folder of its own: once when they all have
# different names and once when they are all called x.c, so that the PDFs are "x.c.pdf",
# "x.c (2).pdf" and so on. The second run should cost about what the first does (at most 1.2 times). The
# two take turns, RUNS rounds (default 3), and each keeps its best time, so that a moment of
# load on the machine touches both alike.
#
# Usage: bench/same_names.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
count=${COUNT:-4000}
runs=${RUNS:-3}
[ -x "$build/shell/reamwise" ] || tools/build "$build"
build=$(cd "$build" && pwd)
reamwise=$build/shell/reamwise

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/different" "$work/same"
for i in $(seq "$count"); do
    mkdir "$work/different/$i" "$work/same/$i"
    printf 'int f%d;\n' "$i" > "$work/different/$i/f$i.c"
    printf 'int f%d;\n' "$i" > "$work/same/$i/x.c"
done

# Wall-clock seconds of printing the files of folder $1 into folder $2.
run() {
    local from=$1 into=$2 start
    rm -rf "$into"
    mkdir -p "$into"
    printf '[windows]\nDevice=Print to PDF,PDF,%s\n' "$into" > "$work/config/win.ini"
    start=$EPOCHREALTIME
    (cd "$from" && XDG_CONFIG_HOME=$work/config CUPS_SERVER=/nonexistent \
        "$reamwise" --batch $(find . -name '*.c' | sort) >/dev/null 2>&1)
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'
}

least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
different="" same=""
for _ in $(seq "$runs"); do
    different=$(least "$(run "$work/different" "$work/out-different")" "$different")
    same=$(least "$(run "$work/same" "$work/out-same")" "$same")
done
printf '%d files, different names: %s s (%d PDFs)\n' "$count" "$different" \
    "$(ls "$work/out-different" | wc -l)"
printf '%d files, all x.c:         %s s (%d PDFs)\n' "$count" "$same" \
    "$(ls "$work/out-same" | wc -l)"
awk -v a="$different" -v b="$same" 'BEGIN { printf "ratio: %.2f\n", b / a }'
