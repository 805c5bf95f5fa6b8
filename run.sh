#!/usr/bin/env bash
# Builds Tarvolen and starts the window; without a display, runs the headless
# command on the bundled sample and writes its picture instead.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build build -j "$(nproc)" --target tarvolen tarvolen-cli

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/app/tarvolen
fi

sample="samples/Node_1500 (400x400) holes.txt"
picture="$PWD/build/sample-detect.png"
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless command instead."
build/src/cli/tarvolen-cli detect "$sample" --png "$picture"
echo "Picture of the detection written to: $picture"
