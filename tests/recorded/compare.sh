#!/usr/bin/env bash
# Runs the headless command on every recorded case and compares its text,
# explained text, JSON, PNG and SVG (in the window's square and fitted),
# byte for byte, with the outputs recorded from an earlier version. Pictures
# are compared by their SHA-256.
#   usage: compare.sh TARVOLEN_CLI
set -euo pipefail
cli=$(realpath "$1")
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
differs() { echo "DIFFERS: $*"; failed=1; }
while read -r name file; do
    "$cli" detect "$file" | cmp -s - "$name.out.txt" || differs "$name text"
    "$cli" detect "$file" --explain | cmp -s - "$name.explain.txt" || differs "$name --explain"
    "$cli" detect "$file" --json --explain | cmp -s - "$name.json" || differs "$name --json --explain"
    "$cli" detect "$file" --png "$scratch/$name.png" --svg "$scratch/$name.svg" >/dev/null
    "$cli" detect "$file" --fit --png "$scratch/$name.fit.png" --svg "$scratch/$name.fit.svg" >/dev/null
done < cases.txt
(cd "$scratch" && sha256sum --quiet -c "$OLDPWD/pictures.sha256") || differs "pictures"
exit $failed
