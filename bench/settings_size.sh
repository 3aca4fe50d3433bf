#!/usr/bin/env bash
# The cost of settings files far larger than any settings file: a 100 MB quill.ini while
# `reamwise --batch` prints one small file, and a 100 MB win.ini while `landscap` switches the
# PDF printer, each in wall-clock seconds and peak resident memory, side by side with the same
# runs on settings files of a few lines. Files over the settings limit (1 MiB) are not read,
# so both should cost what the small ones do.
#
# Usage: bench/settings_size.sh [BUILD_DIR]   (default: build, built with tools/build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/shell/reamwise" ] || tools/build "$build"
build=$(cd "$build" && pwd)
reamwise=$build/shell/reamwise
landscap=$build/orientation/landscap

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/large" "$work/out"
printf 'int main()\n{\n\treturn 0;\n}\n' > "$work/a.c"
printf '[Reamwise]\nColumns=2\n' > "$work/small/quill.ini"
printf '[windows]\nDevice=Print to PDF,PDF,%s\n' "$work/out" > "$work/small/win.ini"
# 100 MB of short key lines, the shape that costs most per byte to split into lines.
awk 'BEGIN { print "[Reamwise]"; for (i = 0; i < 10485760; i++) print "K" i % 1000 "=1" }' \
    | head -c 104857600 > "$work/large/quill.ini"
{ cat "$work/small/win.ini"; head -c 104857600 "$work/large/quill.ini"; } > "$work/large/win.ini"

# "SECONDS KIB" of a command run with its settings in folder $1.
measure() {
    local config=$1
    shift
    XDG_CONFIG_HOME=$config CUPS_SERVER=/nonexistent /usr/bin/time -o "$work/time" \
        -f '%e %M' "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time"
}

cd "$work/out"
printf '%-34s %10s %12s\n' run seconds 'peak KiB'
for size in small large; do
    read -r s m <<<"$(measure "$work/$size" "$reamwise" --batch -o a.pdf "$work/a.c")"
    printf '%-34s %10s %12s\n' "reamwise, $size quill.ini" "$s" "$m"
    read -r s m <<<"$(measure "$work/$size" "$landscap")"
    printf '%-34s %10s %12s\n' "landscap, $size win.ini" "$s" "$m"
done
