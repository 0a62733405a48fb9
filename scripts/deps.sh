#!/usr/bin/env bash
# Installs the Debian packages that a group of tasks needs, skipping those already present.
#   usage: scripts/deps.sh build|test|release|deb|windows ...
# Works as root, or as a user with sudo. Safe to run again: it installs only what is missing.
set -euo pipefail

# qt6-wayland: the game plays natively in a Wayland session without XWayland, and the archive carries it.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland libgl-dev
    fonts-liberation2)
# The blind player's end-to-end test adds a real screen reader (orca) and a window manager (openbox).
test_packages=(clang-format libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev valgrind
    xvfb xauth xdotool x11-utils dbus-daemon at-spi2-core python3-pyatspi orca openbox)
# hardening-check comes with devscripts.
# weston: its headless backend is the Wayland session, without X, that the archive is played in.
release_packages=(desktop-file-utils appstream file devscripts weston)
# The Debian package (scripts/release-deb.sh): debhelper builds it (dpkg-buildpackage also wants
# build-essential, and fakeroot when not run as root), lintian checks it; debootstrap makes the fresh
# Debian that the archive and the package are tried in (tests/e2e/chroot.sh).
deb_packages=(debhelper dpkg-dev build-essential fakeroot lintian debootstrap devscripts)
# The Windows build: the MinGW-w64 cross compiler, Wine to test under, dpkg-dev for qtbase's source
# (apt-get source), unzip to check the portable zip, and the French keyboard layout the Windows
# end-to-end test types é with (xkb-data, with setxkbmap).
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    binutils-mingw-w64-x86-64 wine64 wine dpkg-dev unzip xkb-data x11-xkb-utils)

wanted=()
for group in "$@"; do
    case "$group" in
    build) wanted+=("${build_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}") ;;
    release) wanted+=("${release_packages[@]}") ;;
    deb) wanted+=("${deb_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    *)
        echo "deps.sh: unknown group '$group' (build, test, release, deb or windows)" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || {
        echo "deps.sh: these packages are missing and sudo is not available: ${missing[*]}" >&2
        exit 1
    }
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
