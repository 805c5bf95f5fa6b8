#!/usr/bin/env bash
# The window's own options, as a shell and help2man meet them: --version and
# --help need no display, a write that fails is an error, and a stray
# argument is refused.
# Usage: window_options.sh TARVOLEN VERSION
set -uo pipefail
app=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" "$@"; }

[ "$(run --version)" = "Tarvolen $version" ] || fail "--version without a display: $(run --version 2>&1)"
run --help | grep -q -- "--print-proposed-file" || fail "--help without a display: $(run --help 2>&1 | head -3)"
run --version >/dev/full 2>/dev/null && fail "--version into a full disk reported success"
run --help >/dev/full 2>/dev/null && fail "--help into a full disk reported success"
QT_QPA_PLATFORM=offscreen "$app" --print-proposed-file >/dev/full 2>/dev/null && fail "--print-proposed-file into a full disk reported success"
run stray.txt 2>/dev/null
[ $? -eq 2 ] || fail "a stray argument did not end with status 2"
run --no-such-option 2>/dev/null
[ $? -eq 2 ] || fail "an unknown option did not end with status 2"
echo "window options: version, help, failed writes and stray arguments as expected"
