#!/usr/bin/env bash
# Two shards of a sweep, run side by side with GNU parallel and merged, give
# the table of one process, but for the seconds, and its plan record.
# Usage: sweep_shards.sh TARVOLEN_CLI
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "GNU parallel is missing: scripts/install-deps.sh shards"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sweep=(sweep --degrees 8:14:3 --seeds 4 --nodes 2000 --holes 2)
"$cli" "${sweep[@]}" -o "$work/whole" >/dev/null
parallel --halt now,fail=1 "$cli" "${sweep[@]}" --shard {}/2 -o "$work/shard{}" ">/dev/null" ::: 1 2
"$cli" sweep-merge "$work/shard1" "$work/shard2" -o "$work/merged" >/dev/null

seconds_dropped() { sed 's/,[^,]*$//' "$1"; }
rows=$(($(wc -l <"$work/whole/sweep.csv") - 1))
[ "$rows" -eq 12 ] || { echo "expected 12 networks, got $rows"; exit 1; }
# Each shard holds only its own slice.
for k in 1 2; do
    [ "$(($(wc -l <"$work/shard$k/sweep.csv") - 1))" -eq 6 ] || { echo "shard $k is not half the grid"; exit 1; }
done
if ! diff <(seconds_dropped "$work/whole/sweep.csv") <(seconds_dropped "$work/merged/sweep.csv"); then
    echo "the merged shards differ from one process"
    exit 1
fi
for plot in sweep.png sweep.svg; do
    [ -s "$work/merged/$plot" ] || { echo "no $plot from the merge"; exit 1; }
done
# The merge of every shard records the plan as the one process does: shard 1/1.
cmp -s "$work/whole/sweep-plan.json" "$work/merged/sweep-plan.json" ||
    { echo "the merged plan record differs from the one process's"; exit 1; }
# One shard alone is refused, naming the other.
if "$cli" sweep-merge "$work/shard1" -o "$work/alone" 2>"$work/alone.err" >/dev/null; then
    echo "a merge without shard 2 went on"
    exit 1
fi
grep -q "shard 2 of 2 is missing" "$work/alone.err" || { echo "no missing shard told: $(cat "$work/alone.err")"; exit 1; }
echo "two shards under GNU parallel, merged: the table of one process ($rows networks)"
