#!/usr/bin/env bash
# The command-line run as a shell tool: `reamwise -o` against `enscript -2r -C -o` on a
# 100,000-line C file and on a one-line file, whole processes taking turns, RUNS rounds
# (default 9); prints the median, the least and the most of each, their ratio, the peak memory
# of the one-line run and of a 1,000,000-line run, and the instructions a line costs (callgrind
# on 20,000 lines, when valgrind is installed), function by function.
#
# Usage: bench/batch_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
runs=${RUNS:-9}
tools/setup enscript time
[ -x "$build/shell/reamwise" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # default settings, the built-in PDF printer
for n in 20000 100000 1000000; do awk -v lines=$n -f bench/make_source.awk > "$work/src$n.c"; done
printf 'int main(void) { return 0; }\n' > "$work/one.c"
cd "$work"

# The wall-clock seconds of a command, to the tenth of a millisecond.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}
# "median least most" of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
# Peak resident memory of a command, in KiB.
peak() {
    /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

: >ours-big; : >theirs-big; : >ours-one; : >theirs-one
for _ in $(seq "$runs"); do
    seconds "$reamwise" -o big.pdf src100000.c >>ours-big
    seconds enscript -q -2r -C -o big.ps src100000.c >>theirs-big
    seconds "$reamwise" -o one.pdf one.c >>ours-one
    seconds enscript -q -2r -C -o one.ps one.c >>theirs-one
done
read -r ob obl obh < <(spread <ours-big)
read -r tb tbl tbh < <(spread <theirs-big)
read -r oo ool ooh < <(spread <ours-one)
read -r to tol toh < <(spread <theirs-one)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

echo "medians of $runs runs in turn, in ms (least-most):"
printf '  100,000 lines: reamwise -o %s (%s-%s), enscript -2r -C %s (%s-%s), ratio %s (at most 0.50)\n' \
    "$(ms "$ob")" "$(ms "$obl")" "$(ms "$obh")" "$(ms "$tb")" "$(ms "$tbl")" "$(ms "$tbh")" "$(ratio "$ob" "$tb")"
printf '  one line:      reamwise -o %s (%s-%s), enscript -2r -C %s (%s-%s), ratio %s (at most 3)\n' \
    "$(ms "$oo")" "$(ms "$ool")" "$(ms "$ooh")" "$(ms "$to")" "$(ms "$tol")" "$(ms "$toh")" "$(ratio "$oo" "$to")"
echo "peak memory: one line $(peak "$reamwise" -o one.pdf one.c) KiB (at most 16384)," \
    "enscript $(peak enscript -q -2r -C -o one.ps one.c) KiB;" \
    "1,000,000 lines $(peak "$reamwise" -o huge.pdf src1000000.c) KiB"

if command -v valgrind >/dev/null; then
    # What a line costs: the difference between 40,000 and 20,000 lines, so start-up drops out.
    awk -v lines=40000 -f "$root/bench/make_source.awk" > src40000.c
    for n in 20000 40000; do
        valgrind --tool=callgrind --callgrind-out-file="$work/cg$n" "$reamwise" -o cg.pdf \
            "src$n.c" >/dev/null 2>&1
        callgrind_annotate --inclusive=yes --auto=no "$work/cg$n" 2>/dev/null |
            awk '/^ *[0-9,]+ / { n = $1; gsub(",", "", n); name = $0
                 sub(/^ *[0-9,]+ +\( *[0-9.]+%\) +/, "", name)
                 sub(/^[^ ]*\/[^\/:]*:/, "", name); sub(/^\?\?\?:/, "", name)
                 sub(/\(.*/, "", name); print n "\t" name }' >"$work/cost$n"
    done
    echo "instructions per line (callgrind, 40,000 lines less 20,000, every thread):"
    awk -F '\t' 'NR == FNR { before[$2] += $1; next } { after[$2] += $1 }
        END { for (f in after) if (f ~ /PROGRAM TOTALS|readLinePart|formatLine$|printLines|PdfDeviceContext::drawLine|PdfWriter::text|PipelinedDeviceContext::queue|Deflater::compress/)
                  printf "  %8.0f %s\n", (after[f] - before[f]) / 20000, f }' \
        "$work/cost20000" "$work/cost40000" | sort -rn
fi
