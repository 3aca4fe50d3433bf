#!/usr/bin/env bash
# The print preview on a 100,000-line file: the time to the first page, to page 500 and the
# page count (build/bench/preview_speed); then the peak memory of the preview of a
# 1,000,000-line file against a 10,000-line one.
#
# Usage: bench/preview_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
tools/setup time
[ -x "$build/bench/preview_speed" ] || tools/build "$build"
bench=$root/$build/bench/preview_speed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 10000 100000 1000000; do
    awk -v lines=$n -f bench/make_source.awk > "$work/src$n.c"
done

echo "100,000 lines:"
"$bench" "$work/src100000.c"

# Peak resident memory of the preview of a file, in KiB.
peak() {
    /usr/bin/time -o "$work/time" -f %M "$bench" --memory "$1" >/dev/null
    tail -n 1 "$work/time"
}
small=$(peak "$work/src10000.c")
large=$(peak "$work/src1000000.c")
awk -v s="$small" -v l="$large" 'BEGIN {
    printf "peak memory: 1,000,000 lines %d KiB / 10,000 lines %d KiB = %.2f (bound 1.30)\n",
        l, s, l / s }'
