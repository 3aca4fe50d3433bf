#!/usr/bin/env bash
# The installed listing printer: `cmake --install` into a fresh prefix, then the command-line
# program finds its window program where it was installed, prints without loading the toolkit
# or libcups, and says so when the window program is missing.
# Usage: installed_layout_test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
program=$prefix/bin/reamwise
[ -x "$program" ] || { echo "FAIL: no $program"; exit 1; }
printf 'int main(void) { return 0; }\n' > "$prefix/a.c"
export XDG_CONFIG_HOME=$prefix/config CUPS_SERVER=/nonexistent/cups.sock

# A run with no print option is the window's: without a display, the window program says so.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$prefix/a.c" 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "window run without a display: want exit 1"
[[ $err == "reamwise: no display could be opened (DISPLAY is not set); --batch prints without one" ]] ||
    fail "window run without a display said: $err"

# Printing links no toolkit library, and opens libcups only for a CUPS printer.
ldd "$program" | grep -q 'libQt6' && fail "reamwise links a toolkit library"
ldd "$program" | grep -q 'libcups' && fail "reamwise links libcups"
"$program" -o "$prefix/a.pdf" "$prefix/a.c" 2>/dev/null || fail "printing from the prefix failed"
[ -s "$prefix/a.pdf" ] || fail "no PDF written"

# A window program that is gone is reported, not taken for success.
find "$prefix" -name reamwise-window -delete
err=$(env -u DISPLAY "$program" "$prefix/a.c" 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "missing window program: want exit 1"
[[ $err == "reamwise: the window program is not installed (looked for "* ]] ||
    fail "missing window program said: $err"

[ $failures -eq 0 ] && echo "installed layout: all checks passed"
exit $((failures > 0))
