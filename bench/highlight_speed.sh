#!/usr/bin/env bash
# Times `reamwise --batch` on the 100,000-line C file of listing_speed.sh (C words in no
# grammatical order) and on a 100,000-line C program that parses (make_c_program.awk), each
# plain and with --highlight, side by side with `enscript -2r -C -Ec --color` writing
# PostScript of the same file, and compares the peak memory of a highlighted 1,000,000-line listing with that of a
# 100,000-line one (highlighting goes a piece at a time, so memory should not grow with the
# file).
#
# The commands take turns, RUNS rounds of them (default 5), so that a moment of load on the
# machine touches them all alike; each prints its median with the least and the most.
#
# Usage: bench/highlight_speed.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
runs=${RUNS:-5}
[ -x "$build/shell/reamwise" ] || tools/build "$build"
reamwise=$root/$build/shell/reamwise
command -v enscript >/dev/null || { echo "bench: enscript is needed (tools/setup)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v lines=100000 -f bench/make_source.awk > "$work/src100000.c"
awk -v lines=100000 -f bench/make_c_program.awk > "$work/program.c"
mkdir -p "$work/config/quill" "$work/out"
cd "$work/out"

seconds() {
    local start=$EPOCHREALTIME
    XDG_CONFIG_HOME=$work/config "$@" >/dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }'
}
# "median least most" of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
peak() {
    rm -f "$work"/out/*.pdf
    XDG_CONFIG_HOME=$work/config /usr/bin/time -o "$work/time" -f %M "$@" >/dev/null 2>&1
    tail -n 1 "$work/time"
}

# One file: the median times (least-most) of the plain and highlighted listings and of
# enscript, and the ratios of the medians.
compare() {
    local file=$1
    : >"$work/plain"; : >"$work/highlighted"; : >"$work/enscript"
    for _ in $(seq "$runs"); do
        rm -f "$work"/out/*.pdf "$work"/out/*.ps
        seconds "$reamwise" --batch "$file" >>"$work/plain"
        seconds "$reamwise" --batch --highlight "$file" >>"$work/highlighted"
        seconds enscript -2r -C -Ec --color -o "$work/out/e.ps" "$file" >>"$work/enscript"
    done
    local p pl ph h hl hh e el eh
    read -r p pl ph < <(spread <"$work/plain")
    read -r h hl hh < <(spread <"$work/highlighted")
    read -r e el eh < <(spread <"$work/enscript")
    echo "== $(basename "$file"): $(wc -l < "$file") lines, $(wc -c < "$file") bytes; medians of $runs (least-most)"
    # The batch mode names a file that printed plain, or plain from some point on.
    XDG_CONFIG_HOME=$work/config "$reamwise" --batch --highlight "$file" 2>&1 | grep -i highlight || true
    printf 'plain listing        %s s (%s-%s)\n' "$p" "$pl" "$ph"
    printf 'highlighted listing  %s s (%s-%s)  (%s times the plain one)\n' "$h" "$hl" "$hh" \
        "$(awk -v a="$h" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
    printf 'enscript -2r -C -Ec --color (PostScript)  %s s (%s-%s)  (highlighted reamwise takes %s of it)\n' \
        "$e" "$el" "$eh" "$(awk -v a="$h" -v b="$e" 'BEGIN { printf "%.2f", a / b }')"
}
# Highlighting styles two pieces at once where there are two cores, so the figures depend on
# them and on what else the machine is doing.
echo "== $(nproc) cores; load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
compare "$work/program.c"
compare "$work/src100000.c"
awk -v lines=1000000 -f "$root/bench/make_c_program.awk" > "$work/program1m.c"
small=$(peak "$reamwise" --batch --highlight "$work/program.c")
large=$(peak "$reamwise" --batch --highlight "$work/program1m.c")
printf 'peak memory highlighted: %s KiB at 100,000 lines, %s KiB at 1,000,000 (%s times)\n' \
    "$small" "$large" "$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.2f", a / b }')"
