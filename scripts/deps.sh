#!/usr/bin/env bash
# Installs the Debian packages that a group of tasks needs, skipping those already present.
#   usage: scripts/deps.sh build|test|release|deb|windows ...
# Works as root, or as a user with sudo. Safe to run again: it installs only what is missing.
#
# Where Debian releases name a thing differently, an entry lists the names, a|b, each with an optional
# version bound as Debian writes it, name(>=version) or name(<<version): the first installed one whose
# version is in bounds will do; when none is, the first that apt offers in bounds is installed.
set -euo pipefail

# Liberation Sans 2: fonts-liberation2 on Debian 12 (its fonts-liberation is 1.07); on Debian 13 and
# later fonts-liberation itself (fonts-liberation2 is an empty transitional package there).
# Qt Svg's plugins (the window's icon is an SVG) are in libqt6svg6 up to Qt 6.5, in qt6-svg-plugins
# from then on (Debian 13).
# qt6-wayland: the game plays natively in a Wayland session without XWayland, and the archive carries it.
build_packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland libgl-dev
    'fonts-liberation(>=1:2)|fonts-liberation2' 'qt6-svg-plugins|libqt6svg6(<<6.6)')
# The blind player's end-to-end test adds a real screen reader (orca) and a window manager (openbox).
test_packages=(clang-format libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev valgrind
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

# Whether an entry's name is installed, its version in bounds.
installed() { # <name> [ge|lt <version>]
    local got
    got=$(dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null || true)
    [[ $got == "install ok installed "* ]] || return 1
    [[ -z ${2:-} ]] || dpkg --compare-versions "${got##* }" "$2" "$3"
}
# Whether apt offers the name, its version in bounds.
offered() { # <name> [ge|lt <version>]
    local candidate
    candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [[ -n $candidate && $candidate != "(none)" ]] || return 1
    [[ -z ${2:-} ]] || dpkg --compare-versions "$candidate" "$2" "$3"
}
# Splits "name(>=version)" or "name(<<version)" into the name, dpkg's operator and the version.
split() { # <alternative>
    local name=${1%%(*} bound=
    case $1 in
    *"(>="*")") bound=${1#*(>=} && bound="ge ${bound%)}" ;;
    *"(<<"*")") bound=${1#*(<<} && bound="lt ${bound%)}" ;;
    esac
    echo "$name $bound"
}

unresolved=()
for entry in "${wanted[@]}"; do
    IFS='|' read -r -a alternatives <<<"$entry"
    found=false
    for alternative in "${alternatives[@]}"; do
        # shellcheck disable=SC2046 # name, operator and version, as words
        installed $(split "$alternative") && found=true && break
    done
    $found || unresolved+=("$entry")
done
[[ ${#unresolved[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || {
        echo "deps.sh: these packages are missing and sudo is not available: ${unresolved[*]}" >&2
        exit 1
    }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq

missing=()
for entry in "${unresolved[@]}"; do
    IFS='|' read -r -a alternatives <<<"$entry"
    chosen=
    for alternative in "${alternatives[@]}"; do
        # shellcheck disable=SC2046
        offered $(split "$alternative") && chosen=$(split "$alternative") && chosen=${chosen%% *} && break
    done
    # None offered: apt names the first in its error.
    [[ -n $chosen ]] || chosen=${alternatives[0]%%(*}
    missing+=("$chosen")
done
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
