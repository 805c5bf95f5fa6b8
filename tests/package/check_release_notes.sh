#!/usr/bin/env bash
# The version is told in four places besides CMake: the citation, the
# changelog for readers, the Debian changelog that the package carries, and
# the package itself. A release that bumps one and forgets another fails
# here, before any package is made.
# Usage: check_release_notes.sh SOURCE_DIR VERSION
set -euo pipefail
source=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }

cited=$(sed -n 's/^version: *//p' "$source/CITATION.cff")
[ "$cited" = "$version" ] || fail "CITATION.cff cites version '$cited', the build is $version"

# "VERSION DATE" per release, newest first, from each changelog.
readers=$(sed -n 's/^## \([0-9][^ ]*\) - \([0-9-]*\)$/\1 \2/p' "$source/CHANGELOG.md")
debian=$(dpkg-parsechangelog -l "$source/packaging/changelog" --all --format rfc822 |
    awk -F': ' '$1 == "Version" { v = $2 } $1 == "Date" { print v, $2 }' |
    while read -r v date; do echo "$v $(date -u -d "$date" +%F)"; done)

[ -n "$readers" ] || fail "CHANGELOG.md has no '## VERSION - DATE' headings"
[ "$(head -n1 <<<"$readers" | cut -d' ' -f1)" = "$version" ] ||
    fail "CHANGELOG.md starts with $(head -n1 <<<"$readers"), the build is $version"
[ "$readers" = "$debian" ] ||
    fail "CHANGELOG.md and packaging/changelog tell other releases:"$'\n'"$(diff <(echo "$readers") <(echo "$debian"))"
released=$(sed -n 's/^date-released: *//p' "$source/CITATION.cff")
[ "$released" = "$(head -n1 <<<"$readers" | cut -d' ' -f2)" ] ||
    fail "CITATION.cff was released on $released, CHANGELOG.md says $(head -n1 <<<"$readers")"
echo "release notes: $(wc -l <<<"$readers") releases alike in both changelogs, $version cited"
