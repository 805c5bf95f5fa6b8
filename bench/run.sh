#!/usr/bin/env bash
# Builds the optimised tree and runs the benchmarks: the library benchmarks
# (reading, neighbour search grid vs all pairs, copies, Run) and the
# whole-process comparison with the floor and the SciPy pipeline, every node
# judged (on every core, with and without the score), and the
# table of goals.
# Usage: bench/run.sh [--quick]   (--quick: 1,500 to 100,000 nodes, without the
# all-pairs reference at 100,000, which alone takes half a minute)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh bench
cmake --preset release >/dev/null
cmake --build build-release -j2 --target tarvolen_bench tarvolen-cli tarvolen_floor tarvolen_window_bench

filter='.'
sizes=(100000 1000000 10000000)
if [ "${1:-}" = "--quick" ]; then
    filter='/(1500|10000|100000)$'
    sizes=(100000)
fi

echo "== library benchmarks (median of repetitions)"
build-release/bench/tarvolen_bench --benchmark_filter="$filter" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_out=build-release/bench.json --benchmark_out_format=json
/usr/bin/python3 bench/summarise.py build-release/bench.json

echo "== window (offscreen)"
QT_QPA_PLATFORM=offscreen build-release/bench/tarvolen_window_bench

echo "== whole process, alternating runs"
/usr/bin/python3 bench/compare.py --cli build-release/src/cli/tarvolen-cli --floor build-release/bench/tarvolen_floor --nodes "${sizes[@]}"

echo "== every node judged, alternating runs"
/usr/bin/python3 bench/every_centre.py --cli build-release/src/cli/tarvolen-cli --nodes "${sizes[@]}"
