#!/usr/bin/env bash
# Checks that one commit always gives the same Linux archive and the same Debian package: builds both
# a second time from the commit, in another folder and later (scripts/release.sh and
# scripts/release-deb.sh in a fresh clone), and compares them byte for byte with the ones this checkout's
# build-release/ and build-deb/ hold (built first when missing, or made from another commit). Where they differ, diffoscope (Debian's
# diffoscope-minimal, installed then when it can be) says how, into build-repro/diffoscope-<name>.txt.
#   usage: scripts/reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
    echo "reproducible.sh: $*" >&2
    exit 1
}
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    fail "the tree has changes not committed: both builds are made from the commit"
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
archive=build-release/skarnox-$version-linux-x86_64.tar.gz
deb=build-deb/skarnox_${version}-1_$arch.deb
# The first builds: the ones here, when they were made from this very commit.
commit=$(git rev-parse HEAD)
[[ -f $archive && $(cat build-release/built-from 2>/dev/null) == "$commit" ]] || bash scripts/release.sh
[[ -f $deb && $(cat build-deb/built-from 2>/dev/null) == "$commit" ]] || bash scripts/release-deb.sh

start=$SECONDS
second=$(mktemp -d /var/tmp/skarnox-second-build.XXXXXX)
trap 'rm -rf "$second"' EXIT
git clone -q . "$second/another-folder"
(cd "$second/another-folder" && bash scripts/release.sh >"$second/release.log" 2>&1) ||
    { tail -n 30 "$second/release.log" >&2; fail "the second archive could not be built"; }
(cd "$second/another-folder" && bash scripts/release-deb.sh >"$second/release-deb.log" 2>&1) ||
    { tail -n 30 "$second/release-deb.log" >&2; fail "the second package could not be built"; }
echo "reproducible.sh: built again in $second/another-folder in $((SECONDS - start)) s"

mkdir -p build-repro
differ=0
for file in "$archive" "$deb"; do
    if cmp -s "$file" "$second/another-folder/$file"; then
        echo "reproducible.sh: $(basename "$file") is byte-identical ($(stat -c %s "$file") bytes, sha256 $(sha256sum <"$file" | cut -c1-16))"
        continue
    fi
    differ=1
    echo "reproducible.sh: $(basename "$file") differs between the two builds" >&2
    if ! command -v diffoscope >/dev/null && [[ $(id -u) -eq 0 ]]; then
        apt-get install -y -qq --no-install-recommends diffoscope-minimal >/dev/null 2>&1 || true
    fi
    if command -v diffoscope >/dev/null; then
        report=build-repro/diffoscope-$(basename "$file").txt
        diffoscope --text "$report" "$file" "$second/another-folder/$file" >/dev/null 2>&1 || true
        head -n 60 "$report" >&2
        echo "reproducible.sh: the whole difference is in $report" >&2
    fi
done
exit "$differ"
