#!/usr/bin/env bash
# Times `reamwise --batch` on a 100,000-line C file (default settings: two columns, line
# numbers, heading; a complete PDF with its font embedded) side by side with
# `enscript -2r -C` writing PostScript of the same file (no font, no compression) and
# `enscript -2r -C | ps2pdf` writing PDF, and the window printing the same file; compares
# the sizes of the PDF files, of the 100,000-line listing and of a one-page one; and compares
# the peak memory of a 1,000,000-line listing with that of a 10,000-line one.
#
# The commands take turns, RUNS rounds of them (default 5), and each keeps its best wall-clock
# time, so that a moment of load on the machine touches them all alike.
#
# Usage: bench/listing_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
runs=${RUNS:-5}
tools/setup enscript ghostscript time
[ -x "$build/shell/reamwise" ] && [ -x "$build/bench/window_speed" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise
window=$root/$build/bench/window_speed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # default settings, the built-in PDF printer
for n in 60 10000 100000 1000000; do
    awk -v lines=$n -f bench/make_source.awk > "$work/src$n.c"
done
mkdir -p "$work/out"
cd "$work/out"

# The wall-clock seconds of a command, to the millisecond.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
# The smaller of two numbers.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# Peak resident memory of a command, in KiB.
peak() {
    rm -f "$work"/out/*.pdf
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

big=$work/src100000.c
ours="" ps="" pdf="" win=""
for _ in $(seq "$runs"); do
    rm -f "$work"/out/*.pdf
    ours=$(least "$(seconds "$reamwise" --batch "$big")" "$ours")
    ps=$(least "$(seconds enscript -q -2r -C -o "$work/out/enscript.ps" "$big")" "$ps")
    win=$(least "$("$window" "$big" 2>/dev/null)" "$win")
done
for _ in 1 2; do  # the slowest by far: two rounds
    pdf=$(least "$(seconds sh -c "enscript -q -2r -C -o - '$big' | ps2pdf - '$work/out/enscript.pdf'")" "$pdf")
done

# Sizes: the 100,000-line listing and a one-page one of 60 lines, each way.
rm -f "$work"/out/*.pdf
"$reamwise" --batch "$big" "$work/src60.c" >/dev/null 2>&1
enscript -q -2r -C -o - "$big" | ps2pdf - "$work/out/enscript-big.pdf"
enscript -q -2r -C -o - "$work/src60.c" | ps2pdf - "$work/out/enscript-small.pdf"
size() { stat -c %s "$1"; }
ours_big=$(size src100000.c.pdf) ours_small=$(size src60.c.pdf)
theirs_big=$(size enscript-big.pdf) theirs_small=$(size enscript-small.pdf)

small=$(peak "$reamwise" --batch "$work/src10000.c")
large=$(peak "$reamwise" --batch "$work/src1000000.c")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "100,000 lines, best of $runs:"
printf '  %-38s %7s s  %10s bytes\n' "reamwise --batch (PDF, font subset)" "$ours" "$ours_big"
printf '  %-38s %7s s\n' "enscript -2r -C (PostScript)" "$ps"
printf '  %-38s %7s s  %10s bytes\n' "enscript -2r -C | ps2pdf (PDF)" "$pdf" "$theirs_big"
printf '  %-38s %7s s\n' "the window (offscreen), printing" "$win"
echo "  reamwise / enscript PostScript: $(ratio "$ours" "$ps") (at most 1.00, aim 0.80)"
echo "  reamwise / enscript | ps2pdf:   $(ratio "$ours" "$pdf")"
echo "  window / batch:                 $(ratio "$win" "$ours") (at most 1.00)"
echo "one page (60 lines): reamwise $ours_small bytes, enscript | ps2pdf $theirs_small bytes" \
    "(at most 20480, aim 12288)"
echo "peak memory: 10,000 lines ${small} KiB, 1,000,000 lines ${large} KiB," \
    "ratio $(ratio "$large" "$small") (at most 1.20)"
