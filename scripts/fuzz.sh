#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time under ASan and UBSan.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60 per target)
# A failing input is copied to tests/fuzz/regressions/TARGET/ and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j2 --target fuzz_reader fuzz_detect fuzz_truth fuzz_scene fuzz_sweep_table fuzz_hop_profile_model

status=0
for target in reader detect truth scene sweep_table hop_profile_model; do
    work="build-fuzz/corpus-$target"
    artifacts="build-fuzz/artifacts-$target/"
    mkdir -p "$work" "$artifacts"
    cp -n tests/fuzz/corpus/$target/* "$work"/ 2>/dev/null || true
    echo "fuzzing $target for ${seconds}s"
    if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
            -timeout=20 -artifact_prefix="$artifacts" -print_final_stats=1 "$work" 2>"build-fuzz/fuzz-$target.log"; then
        status=1
        mkdir -p "tests/fuzz/regressions/$target"
        for input in "$artifacts"*; do
            [ -f "$input" ] && cp "$input" "tests/fuzz/regressions/$target/" && echo "failing input kept: tests/fuzz/regressions/$target/$(basename "$input")"
        done
        tail -n 60 "build-fuzz/fuzz-$target.log"
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build-fuzz/fuzz-$target.log" | sed "s/^/  $target /" || true
done
exit $status
