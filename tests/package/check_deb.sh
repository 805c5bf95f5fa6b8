#!/usr/bin/env bash
# Makes the Debian package, has lintian find no error or warning in it,
# lists it, checks its copyright file, changelog and man pages, unpacks it
# into a temporary root and runs the unpacked programs: the command's version
# and a detection on the unpacked sample, and the window, on the offscreen
# platform, telling which file its Open dialog proposes.
# With "python", the same cpack run makes python3-tarvolen too: lintian
# clean, and the module, unpacked, imported by Debian's python3 and run.
# Usage: check_deb.sh BUILD_DIR VERSION [python]
set -euo pipefail
build=$1
version=$2
python=${3:-}
deb="$build/packages/tarvolen_${version}_amd64.deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not make the package"
[ -f "$deb" ] || fail "no $deb"

command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh package installs it)"
# Overrides shipped in the package still apply; anything else at warning level or above fails.
if ! findings=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
    fail "lintian:"$'\n'"$findings"
fi

contents=$(dpkg-deb --contents "$deb")
doc=./usr/share/doc/tarvolen
for entry in ./usr/bin/tarvolen-cli "./usr/bin/tarvolen -> ../lib/tarvolen/tarvolen" ./usr/lib/tarvolen/tarvolen \
    "./usr/lib/tarvolen/Node_1500 (400x400).txt" ./usr/share/applications/tarvolen.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tarvolen.svg ./usr/share/man/man1/tarvolen.1.gz \
    ./usr/share/man/man1/tarvolen-cli.1.gz ./usr/share/bash-completion/completions/tarvolen-cli $doc/copyright $doc/changelog.gz $doc/README.md $doc/scoring.md; do
    grep -qF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
# man finds an uncompressed page too, so only the listing tells a stray one.
! grep -E '/man/.*\.[0-9]$' <<<"$contents" || fail "uncompressed man pages in the package"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6charts6 libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb --field "$deb" Section)" = science ] || fail "section"

dpkg -x "$deb" "$root"
cli="$root/usr/bin/tarvolen-cli"
[ "$("$cli" --version)" = "tarvolen-cli $version" ] || fail "version: $("$cli" --version)"
sample="$root/usr/lib/tarvolen/Node_1500 (400x400).txt"
report=$("$cli" detect "$sample" --json)
grep -q '"nodes":1500' <<<"$report" || fail "detect on the unpacked sample: $report"

# The window, started through its link in bin/, proposes the sample beside the real program.
proposed=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root" "$root/usr/bin/tarvolen" --print-proposed-file 2>/dev/null)
[ "$proposed" = "$sample" ] || fail "the dialog proposes '$proposed', not '$sample'"
[ "$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root" "$root/usr/bin/tarvolen" --version 2>/dev/null)" = "Tarvolen $version" ] ||
    fail "window version"

# The completion as installed, checked by bash's compgen against the unpacked command's help.
"$(dirname "$0")/check_completion.sh" "$root/usr/share/bash-completion/completions/tarvolen-cli" "$cli" ||
    fail "the installed completion"

man1="$root/usr/share/man/man1"
zgrep -q '^\.TH TARVOLEN-CLI "1"' "$man1/tarvolen-cli.1.gz" || fail "tarvolen-cli(1) header"
zgrep -q 'sweep' "$man1/tarvolen-cli.1.gz" || fail "tarvolen-cli(1) tells the commands"
zgrep -q '^\.TH TARVOLEN "1"' "$man1/tarvolen.1.gz" || fail "tarvolen(1) header"

# The copyright file in the machine-readable format, every file under the licence
# of the root's LICENSE, which the programs must carry since they link Qt Charts.
copyright="$root/usr/share/doc/tarvolen/copyright"
[ "$(head -n1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright is not in the machine-readable format: $(head -n1 "$copyright")"
awk '/^Files: \*$/ { files = 1 } files && /^License:/ { print; exit }' "$copyright" | grep -qx 'License: GPL-3+' ||
    fail "copyright does not put every file under GPL-3+"
grep -qF /usr/share/common-licenses/GPL-3 "$copyright" || fail "copyright does not point to the GPL text"

# lintian checks the changelog's form, not that its newest entry is this release.
newest=$(zcat "$root/usr/share/doc/tarvolen/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$newest" = "$version" ] || fail "changelog.gz starts with $newest, not $version"
if [ "$python" = python ]; then
    pydeb="$build/packages/python3-tarvolen_${version}_amd64.deb"
    [ -f "$pydeb" ] || fail "no $pydeb"
    if ! findings=$(lintian --fail-on error,warning --tag-display-limit 0 "$pydeb" 2>&1); then
        fail "lintian on python3-tarvolen:"$'\n'"$findings"
    fi
    pycontents=$(dpkg-deb --contents "$pydeb")
    module=./usr/lib/python3/dist-packages/tarvolen
    for entry in $module/__init__.py $module/__init__.pyi $module/py.typed \
        "$module/_tarvolen.cpython-311-x86_64-linux-gnu.so" ./usr/share/doc/python3-tarvolen/copyright \
        ./usr/share/doc/python3-tarvolen/changelog.gz; do
        grep -qF -- "$entry" <<<"$pycontents" || fail "python3-tarvolen lacks $entry"
    done
    ! grep -E '__pycache__|\.pyc$|/bin/|/lib/tarvolen/' <<<"$pycontents" || fail "python3-tarvolen holds files not its own"
    ! grep -F dist-packages <<<"$contents" || fail "the module is in the package tarvolen"
    pydepends=$(dpkg-deb --field "$pydeb" Depends)
    for need in python3-numpy "tarvolen (= $version)" libqt6gui6; do
        grep -qF "$need" <<<"$pydepends" || fail "python3-tarvolen's Depends lacks $need: $pydepends"
    done
    dpkg -x "$pydeb" "$root"
    # Debian's own python3, not one first on PATH; nothing of the build tree on its path.
    judged=$(cd "$root" && PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import sys, tarvolen
assert tarvolen.__file__.startswith(sys.argv[1]), tarvolen.__file__
print(tarvolen.read_nodes(sys.argv[2]).judge().boundary_ids.tolist())' "$root" "$sample") ||
        fail "the unpacked module does not import and judge"
    expected=$("$cli" detect "$sample" --json | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["boundary"])')
    [ "$judged" = "$expected" ] || fail "the unpacked module judges $judged, the command $expected"
fi
echo "$(basename "$deb"): lintian clean, $(wc -l <<<"$contents") entries; unpacked, the command and the window run from it"
