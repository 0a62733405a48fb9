#!/usr/bin/env bash
# Makes the Debian source package from the repository (a clean clone is enough), in build-source/:
#   skarnox_<version>.orig.tar.gz    the upstream tarball: the tracked files without debian/, as git
#                                    archive gives them (every file dated to the commit; gzip without
#                                    a name or a time), so one commit always gives the same bytes
#   skarnox_<version>-1.debian.tar.xz, skarnox_<version>-1.dsc   dpkg-source -b with debian/ added
# Changes not committed yet to tracked files are taken too (git stash create), dated to now.
#   usage: scripts/source-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh deb
fail() {
    echo "source-package.sh: $*" >&2
    exit 1
}
git rev-parse --git-dir >/dev/null 2>&1 || fail "not a git checkout: the source package is made from git's files"
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[[ $package_version == "$version-1" ]] || fail "debian/changelog is at $package_version, the project at $version"
tree=$(git stash create)
[[ -n $tree ]] && echo "source-package.sh: with the changes not yet committed"
tree=${tree:-HEAD}
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$tree")}
export SOURCE_DATE_EPOCH

out=build-source
rm -rf "$out"
mkdir -p "$out"
git archive --format=tar --prefix="skarnox-$version/" "$tree" -- . ':(exclude)debian' |
    gzip -n -9 >"$out/skarnox_$version.orig.tar.gz"
tar -xzf "$out/skarnox_$version.orig.tar.gz" -C "$out"
git archive --format=tar --prefix="skarnox-$version/" "$tree" -- debian | tar -xf - -C "$out"
(cd "$out" && dpkg-source -b "skarnox-$version" >/dev/null)
[[ -f $out/skarnox_$version-1.dsc ]] || fail "dpkg-source made no $out/skarnox_$version-1.dsc"
echo "source-package.sh: $out/skarnox_$version-1.dsc, with:"
(cd "$out" && ls -l skarnox_"$version"* | awk '{print "  " $NF " (" $5 " bytes)"}')
