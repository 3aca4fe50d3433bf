#!/usr/bin/env bash
# Times `reamwise --batch` against `enscript -2r -C | ps2pdf` on the same 100,000-line file,
# side by side in one run, and prints the ratio; then compares the peak memory of a
# 1,000,000-line listing with that of a 10,000-line one.
#
# Usage: bench/listing_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
tools/setup enscript ghostscript time
[ -x "$build/shell/reamwise" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # default settings, the built-in PDF printer
for n in 10000 100000 1000000; do
    awk -v lines=$n -f bench/make_source.awk > "$work/src$n.c"
done

# Best of three wall-clock times of a command, in seconds.
best() {
    local best=""
    for _ in 1 2 3; do
        rm -f "$work"/out/*.pdf
        local t
        /usr/bin/time -o "$work/time" -f %e "$@" >/dev/null 2>&1
        t=$(tail -n 1 "$work/time")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}
# Peak resident memory of a command, in KiB.
peak() {
    rm -f "$work"/out/*.pdf
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

mkdir -p "$work/out"
cd "$work/out"
ours=$(best "$reamwise" --batch "$work/src100000.c")
theirs=$(best sh -c "enscript -q -2r -C -o - '$work/src100000.c' | ps2pdf - '$work/out/enscript.pdf'")
small=$(peak "$reamwise" --batch "$work/src10000.c")
large=$(peak "$reamwise" --batch "$work/src1000000.c")

echo "100,000 lines: reamwise ${ours} s, enscript | ps2pdf ${theirs} s"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "time ratio: %.2f (at most 0.33, aim 0.20)\n", a / b }'
echo "peak memory: 10,000 lines ${small} KiB, 1,000,000 lines ${large} KiB"
awk -v a="$large" -v b="$small" 'BEGIN { printf "memory ratio: %.2f (at most 1.20)\n", a / b }'
