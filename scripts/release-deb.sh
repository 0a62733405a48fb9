#!/usr/bin/env bash
# Builds the Debian package build-deb/skarnox_<version>-1_amd64.deb and checks it:
#   1. the source package made from the repository (scripts/source-package.sh: the upstream tarball
#      and the .dsc, in build-source/), and the package built from that .dsc with debhelper
#      (debian/, with the project's CMake rules in the installed layout), its tests run while it
#      builds: as root, in a fresh Debian 12 (tests/e2e/chroot.sh) that has only build-essential and
#      the Build-Depends, by an unprivileged user; else here, as this user;
#   2. lintian reports no error and no warning, for the source package and the binary one (each
#      override in debian/ says why);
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

# The commit's time for every time the package holds (dpkg-buildpackage would take the changelog's).
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

step "the source package (build-source/)"
bash scripts/source-package.sh
dsc=build-source/skarnox_${version}-1.dsc

step "build from the source package (build-deb/)"
rm -rf build-deb
mkdir -p build-deb
start=$(date +%s)
jobs=$(nproc)
if [[ $(id -u) -eq 0 ]] && command -v debootstrap >/dev/null; then
    # A fresh Debian 12 with build-essential and the Build-Depends alone, the package built there by an
    # unprivileged user, the game's own tests run while it builds.
    source tests/e2e/chroot.sh
    trap chroot_remove EXIT
    chroot_make >/dev/null || fail "no fresh Debian 12 to build in"
    cp build-source/skarnox_"$version"* "$CHROOT_ROOT/tmp/"
    chroot_install build-essential >/dev/null || fail "could not install build-essential"
    chroot_run sh -c "cd /tmp && apt-get build-dep -y -q --no-install-recommends ./skarnox_${version}-1.dsc" \
        >>"$CHROOT_ROOT/root/apt.log" 2>&1 || {
        tail -n 30 "$CHROOT_ROOT/root/apt.log" >&2
        fail "apt-get build-dep ./skarnox_${version}-1.dsc failed"
    }
    echo "a fresh Debian 12 with build-essential and the Build-Depends: $(chroot_run dpkg-query -W -f='.\n' | wc -l) packages ($(($(date +%s) - start)) s)"
    chroot_run useradd --create-home --shell /bin/sh builder
    chroot_run sh -c "mv /tmp/skarnox_${version}* /home/builder/ && chown builder:builder /home/builder/skarnox_*"
    if ! chroot --userspec=builder:builder "$CHROOT_ROOT" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/builder \
        LANG=C.UTF-8 DEB_BUILD_OPTIONS="parallel=$jobs" SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-}" sh -c "cd /home/builder && dpkg-source -x skarnox_${version}-1.dsc &&
            cd skarnox-$version && dpkg-buildpackage -us -uc -b" >build-deb/build.log 2>&1; then
        tail -n 60 build-deb/build.log >&2
        fail "dpkg-buildpackage failed in the fresh Debian (build-deb/build.log)"
    fi
    cp "$CHROOT_ROOT"/home/builder/skarnox*_"$arch".deb "$CHROOT_ROOT"/home/builder/skarnox_*.changes \
        "$CHROOT_ROOT"/home/builder/skarnox_*.buildinfo build-deb/
    echo "built as the unprivileged user builder in a fresh Debian 12"
else
    echo "release-deb.sh: not root, or no debootstrap: built here instead of in a fresh Debian"
    (cd build-deb && dpkg-source -x "../$dsc" >/dev/null)
    if ! (cd "build-deb/skarnox-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) \
        >build-deb/build.log 2>&1; then
        tail -n 60 build-deb/build.log >&2
        fail "dpkg-buildpackage failed (build-deb/build.log)"
    fi
fi
deb=build-deb/skarnox_${version}-1_$arch.deb
[[ -f $deb ]] || fail "no $deb"
tests=$(grep -E '^[0-9]+% tests passed' build-deb/build.log || true)
[[ -n $tests ]] || fail "the build ran no tests (build-deb/build.log)"
echo "built $deb in $(($(date +%s) - start)) s; its tests: $tests"

step "lintian"
# Errors and warnings fail; info and pedantic tags are shown.
# The lintian of Debian 13 and later runs appstreamcli 1.0 itself, which warns that the AppStream data
# names no homepage: the game has none, and a made-up address would send players nowhere. That tag is
# left out where lintian knows it (Debian 12's would call an override of it an unknown tag); every
# other AppStream problem still fails, through packaging/run-validators.cmake.
lintian_options=(--fail-on error,warning --display-info)
lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 &&
    lintian_options+=(--suppress-tags appstream-metadata-validation-failed)
lintian "${lintian_options[@]}" "$dsc" "build-deb/skarnox_${version}-1_$arch.changes" ||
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

# Which commit this was built from (with "+changes" when the tree had some), for scripts/reproducible.sh.
if git rev-parse --git-dir >/dev/null 2>&1; then
    echo "$(git rev-parse HEAD)$([[ -n $(git status --porcelain --untracked-files=no) ]] && echo +changes)" >build-deb/built-from
fi

step "done: $deb ($(du -h "$deb" | cut -f1))"
