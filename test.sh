#!/usr/bin/env bash
# Installs what is missing, then builds with warnings as errors and runs every
# test: the normal build (with the end-to-end check of the window), the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, and short
# fuzzing runs of the node file reader, the detection, the truth file reader
# and the sweep table readers.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh fuzz e2e shards exports package python

# The test presets let OpenMP's idle threads sleep (OMP_WAIT_POLICY): with two
# tests at a time on two cores, threads spinning between parallel regions
# take the cores the other test needs.
for preset in dev asan; do
    echo "== build and test: $preset"
    cmake --preset "$preset" -DTARVOLEN_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)"
done

echo "== fuzzing"
scripts/fuzz.sh "${TARVOLEN_FUZZ_SECONDS:-60}"
