#!/usr/bin/env bash
# Makes the Debian package, lists it, unpacks it into a temporary root and
# runs the unpacked programs: the command's version and a detection on the
# unpacked sample, and the window, on the offscreen platform, telling which
# file its Open dialog proposes.
# Usage: check_deb.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
deb="$build/packages/tarvolen_${version}_amd64.deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not make the package"
[ -f "$deb" ] || fail "no $deb"

contents=$(dpkg-deb --contents "$deb")
for entry in ./usr/bin/tarvolen-cli "./usr/bin/tarvolen -> ../lib/tarvolen/tarvolen" ./usr/lib/tarvolen/tarvolen \
    "./usr/lib/tarvolen/Node_1500 (400x400).txt" ./usr/share/applications/tarvolen.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tarvolen.svg ./usr/share/man/man1/tarvolen.1 \
    ./usr/share/man/man1/tarvolen-cli.1 ./usr/share/doc/tarvolen/README.md ./usr/share/doc/tarvolen/scoring.md; do
    grep -qF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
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

grep -q '^\.TH TARVOLEN-CLI "1"' "$root/usr/share/man/man1/tarvolen-cli.1" || fail "tarvolen-cli(1) header"
grep -q 'sweep' "$root/usr/share/man/man1/tarvolen-cli.1" || fail "tarvolen-cli(1) tells the commands"
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; unpacked, the command and the window run from it"
