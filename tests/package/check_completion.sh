#!/usr/bin/env bash
# Checks the bash completion of tarvolen-cli with bash's own compgen: the
# commands, every option that each command's --help lists (and none it does
# not), the names of detectors, link models and scenes, and file names.
# Usage: check_completion.sh COMPLETION_FILE TARVOLEN_CLI
set -euo pipefail
file=$(realpath "$1")
cli=$(realpath "$2")
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$file" ] || fail "no completion file $file"
# shellcheck source=/dev/null
source "$file"
complete -p tarvolen-cli >/dev/null 2>&1 || fail "the file does not register a completion for tarvolen-cli"

# The words offered for the command line "$@", the last word being completed.
offered() {
    COMP_WORDS=(tarvolen-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tarvolen_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
expect() {  # expect "WANTED WORDS" WORDS...
    local wanted=$1; shift
    local got
    got=$(offered "$@" | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$wanted" ] || fail "tarvolen-cli $* <TAB>: offered '$got', wanted '$wanted'"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch network.txt truth.json concave-plan.png
mkdir sweep-out

expect "detect generate sweep sweep-merge train truth" ""
expect "sweep sweep-merge" "sw"
expect "--help --help-all --version" "--"
for command in detect truth generate sweep sweep-merge train; do
    listed=$("$cli" "$command" --help | grep -oE '^ +(-[a-zA-Z],)?--[a-z-]+' | tr -d ' ' | tr ',' '\n' | sort -u |
        tr '\n' ' ' | sed 's/ $//')
    completed=$(offered "$command" "-" | tr '\n' ' ' | sed 's/ $//')
    [ "$listed" = "$completed" ] || fail "$command: --help lists '$listed', completion offers '$completed'"
done
expect "two-hop two-hop:" detect network.txt --detector tw
expect "hop-extremes hop-extremes: hop-profile hop-profile:" detect network.txt --detector hop
expect "cycles,hop-profile cycles,hop-profile:" sweep --detectors cycles,hop-p
expect "cycles,degree cycles,degree:" sweep --detectors cycles,deg
expect "qudg:" detect network.txt --links q
expect "concave concave-plan.png corridors" generate --scene co
expect "accumulate per-centre" sweep --marks ""
expect "network.txt" detect netw
expect "truth.json" detect network.txt --score --truth tr
expect "sweep-out" sweep -o sw
expect "" train --ridge ""
expect "" detect network.txt --range ""
echo "completion: every check passed"
