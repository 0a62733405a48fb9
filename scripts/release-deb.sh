#!/usr/bin/env bash
# Builds the Debian package build-deb/skarnox_<version>-1_amd64.deb and checks it:
#   1. the source tree copied into build-deb/skarnox-<version>/ and built there with debhelper
#      (dpkg-buildpackage -us -uc -b: debian/, with the project's CMake rules in the installed layout);
#   2. lintian reports no error and no warning (each override in debian/ says why);
#   3. the package holds the game in /usr/games, the starter roster in /usr/share/games/skarnox/, the
#      launcher, the icons, the AppStream data and the man page skarnox.6, and nothing else but its
#      documents.
# tests/e2e/installed.sh then installs it into a fresh Debian and plays it (scripts/test.sh runs both).
#   usage: scripts/release-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build deb
step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "release-deb.sh: $*" >&2
    exit 1
}
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[[ $package_version == "$version-1" ]] || fail "debian/changelog is at $package_version, the project at $version"
arch=$(dpkg --print-architecture)

step "build (build-deb/)"
rm -rf build-deb
stage=build-deb/skarnox-$version
mkdir -p "$stage"
# The source as it is now, without builds or the repository's own folder.
tar --exclude='./build*' --exclude=./.git --exclude=./.ci -cf - . | tar -xf - -C "$stage"
start=$(date +%s)
if ! (cd "$stage" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >build-deb/build.log 2>&1; then
    tail -n 40 build-deb/build.log >&2
    fail "dpkg-buildpackage failed (build-deb/build.log)"
fi
deb=build-deb/skarnox_${version}-1_$arch.deb
[[ -f $deb ]] || fail "no $deb"
echo "built $deb in $(($(date +%s) - start)) s"

step "lintian"
# Errors and warnings fail; info and pedantic tags are shown.
# The lintian of Debian 13 and later runs appstreamcli 1.0 itself, which warns that the AppStream data
# names no homepage: the game has none, and a made-up address would send players nowhere. That tag is
# left out where lintian knows it (Debian 12's would call an override of it an unknown tag); every
# other AppStream problem still fails, through packaging/run-validators.cmake.
lintian_options=(--fail-on error,warning --display-info)
lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 &&
    lintian_options+=(--suppress-tags appstream-metadata-validation-failed)
lintian "${lintian_options[@]}" "build-deb/skarnox_${version}-1_$arch.changes" ||
    fail "lintian found problems"
echo "lintian: no error, no warning"

step "the package's files"
listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort)
echo "$listing"
expected=(/usr/games/skarnox /usr/share/games/skarnox/wrs.dat /usr/share/applications/skarnox.desktop
    /usr/share/metainfo/org.skarnox.skarnox.metainfo.xml /usr/share/man/man6/skarnox.6.gz
    /usr/share/doc/skarnox/README.md.gz /usr/share/doc/skarnox/changelog.Debian.gz
    /usr/share/doc/skarnox/copyright)
for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/skarnox.png")
done
missing=$(comm -13 <(echo "$listing") <(printf '%s\n' "${expected[@]}" | sort))
extra=$(comm -23 <(echo "$listing") <(printf '%s\n' "${expected[@]}" | sort) | grep -v '^/usr/share/lintian/overrides/skarnox$' || true)
[[ -z $missing ]] || fail "missing from the package: $missing"
[[ -z $extra ]] || fail "unexpected in the package: $extra"
cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/games/skarnox/wrs.dat) assets/wrs.dat ||
    fail "the packaged starter roster is not assets/wrs.dat"

step "hardening"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/games/skarnox >build-deb/skarnox.binary
# Debian 13's hardening-check also asks for branch protection, which it finds in no binary here.
hardening=(--nocfprotection)
[[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]] && hardening+=(--nobranchprotection)
hardening-check "${hardening[@]}" build-deb/skarnox.binary
rm build-deb/skarnox.binary

step "done: $deb ($(du -h "$deb" | cut -f1))"
