#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and short
# fuzzing runs of the node file reader and the detection.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh fuzz e2e

echo "== build and test"
cmake --preset dev >/dev/null
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

echo "== build and test under the sanitizers"
cmake --preset asan >/dev/null
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2

echo "== fuzzing"
scripts/fuzz.sh "${TARVOLEN_FUZZ_SECONDS:-60}"
