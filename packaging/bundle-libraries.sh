#!/usr/bin/env bash
# Makes a portable Linux game folder carry the libraries it needs beyond the desktop's base: Qt (Core,
# Gui, Widgets, Svg, and the xcb platform plugin with what it needs), ICU, GLib, HarfBuzz and the rest,
# all taken from this Debian system, with their licences.
#   usage: bundle-libraries.sh <game folder>
# The folder holds the game (skarnox, linked with the RPATH $ORIGIN/lib); afterwards it also holds
#   lib/                         every library the game and its plugins need, but those of
#                                packaging/system-libraries.txt and those only they need
#   platforms/libqxcb.so         the X11 platform plugin
#   platforms/libqwayland-generic.so, wayland-shell-integration/libxdg-shell.so,
#   wayland-decoration-client/libbradient.so   the Wayland platform plugin and what it needs
#   platforminputcontexts/       compose keys and dead keys (libcomposeplatforminputcontextplugin.so)
#   iconengines/, imageformats/  Qt Svg's plugins, which draw the window's icon from its SVG
#   qt.conf                      Qt finds its plugins here, never in the system's Qt
#   licenses/<package>.txt       the Debian copyright file of every package a library came from
#   licenses/common-licenses/    every licence text those files name from /usr/share/common-licenses
#   licenses/SOURCES.txt         each LGPL library's source package, version and where to get it
# The libraries find each other through the game's RPATH: it is a DT_RPATH (not a RUNPATH), which the
# loader also uses for the libraries' own dependencies, and none of Debian's libraries has a RUNPATH.
set -euo pipefail

folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
fail() {
    echo "bundle-libraries.sh: $*" >&2
    exit 1
}
[[ -x $folder/skarnox ]] || fail "no game at $folder/skarnox"

# Wayland's platform plugin with the xdg-shell its windows need, and the title bar it draws on the
# windows that have one (message boxes), for a session without XWayland.
plugins=(platforms/libqxcb.so platforms/libqwayland-generic.so wayland-shell-integration/libxdg-shell.so
    wayland-decoration-client/libbradient.so platforminputcontexts/libcomposeplatforminputcontextplugin.so
    iconengines/libqsvgicon.so imageformats/libqsvg.so)
for plugin in "${plugins[@]}"; do
    [[ -f $qt_plugins/$plugin ]] || fail "no Qt plugin $qt_plugins/$plugin (are qt6-svg-dev and qt6-wayland installed?)"
    install -D -m 644 "$qt_plugins/$plugin" "$folder/$plugin"
done

mapfile -t system < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/system-libraries.txt")
is_system() {
    local name
    for name in "${system[@]}"; do
        [[ $1 == "$name" ]] && return 0
    done
    return 1
}

# Where this system's loader finds each library name, from ldd of the game and the plugins.
declare -A path_of
while read -r name arrow path _; do
    [[ $arrow == "=>" && $path == /* ]] && path_of[$name]=$path
done < <(ldd "$folder/skarnox" "${plugins[@]/#/$folder/}" 2>/dev/null)

# Walks the dependencies from the game and the plugins; a system library ends the walk there.
declare -A bundled
queue=("$folder/skarnox" "${plugins[@]/#/$folder/}")
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r needed; do
        is_system "$needed" && continue
        [[ -n ${bundled[$needed]:-} ]] && continue
        source=${path_of[$needed]:-}
        [[ -n $source ]] || fail "$(basename "$file") needs $needed, which this system does not have"
        bundled[$needed]=$source
        queue+=("$source")
    done < <(objdump -p "$file" | awk '$1 == "NEEDED" {print $2}')
done

mkdir -p "$folder/lib" "$folder/licenses"
for name in "${!bundled[@]}"; do
    install -m 644 "$(realpath "${bundled[$name]}")" "$folder/lib/$name"
done

cat >"$folder/qt.conf" <<'CONF'
[Paths]
Prefix = .
Libraries = lib
Plugins = .
CONF

# The licences: the copyright file of each Debian package a bundled file came from.
declare -A packages
for file in "${bundled[@]}" "${plugins[@]/#/$qt_plugins/}"; do
    # dpkg knows each file by the path its package gives, under /usr/lib or /lib.
    real=$(realpath "$file")
    owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "$file" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || true)
    owner=${owner%%:*}
    [[ -n $owner ]] || fail "no Debian package owns $file"
    packages[$owner]+=" $(basename "$file")"
done
# A copyright file sends the reader to /usr/share/common-licenses, which only Debian-based systems have:
# the texts it names are carried in licenses/common-licenses/, and the copies point there.
common=/usr/share/common-licenses
mkdir -p "$folder/licenses/common-licenses"
mapfile -t sorted < <(printf '%s\n' "${!packages[@]}" | sort)
for package in "${sorted[@]}"; do
    copyright=/usr/share/doc/$package/copyright
    [[ -f $copyright ]] || fail "$package has no $copyright"
    sed "s|$common/|licenses/common-licenses/|g" "$copyright" >"$folder/licenses/$package.txt"
    # Names after the folder, alone or in braces ({MPL-1.1,GPL-2}), a sentence's full stop left out.
    for name in $(grep -o "$common/[{A-Za-z0-9.+_,-]*" "$copyright" | sed -e "s|$common/||" -e 's/[.]*$//' -e 's/[{}]//g' | tr , ' '); do
        [[ -f $common/$name ]] || fail "$package's copyright names $common/$name, which this system does not have"
        cp -L "$common/$name" "$folder/licenses/common-licenses/$name"
    done
done

# For each library under the GNU LGPL (or the older Library GPL): the Debian source package it is built
# from, unchanged, its version, and where its source is to be had; and the written offer of it.
maintainer=$(sed -n 's/^Maintainer: *//p' "$here/../debian/control")
{
    echo "The source of the libraries under the GNU Lesser (or Library) General Public License in this folder"
    echo
    echo "Each library listed below is carried as Debian 12 builds it, unchanged. Its complete corresponding"
    echo "source is the Debian source package named with it, at that version, which Debian's archive keeps"
    echo "for good at the address given (snapshot.debian.org), and which on a Debian system"
    echo "'apt-get source <package>=<version>' fetches. The licence texts are in licenses/common-licenses/."
    echo
    echo "Written offer: for at least three years from the day this archive was made, and for as long as it"
    echo "is offered, its makers will give anyone who asks the complete corresponding source of each of"
    echo "these libraries, on a medium customarily used for software interchange, for no more than the cost"
    echo "of making and sending it. Ask $maintainer."
    for package in "${sorted[@]}"; do
        grep -Eqi 'LGPL|Lesser General Public|Library General Public' "/usr/share/doc/$package/copyright" || continue
        IFS=$'\t' read -r source version < <(dpkg-query -W -f='${source:Package}\t${source:Version}\n' "$package")
        echo
        echo "$(echo ${packages[$package]} | tr ' ' '\n' | sort -u | tr '\n' ' ')(Debian package $package)"
        echo "  source package: $source, version $version"
        echo "  https://snapshot.debian.org/package/$source/$(sed -e 's/:/%3A/g' -e 's/+/%2B/g' <<<"$version")/"
        echo "  apt-get source $source=$version"
    done
} >"$folder/licenses/SOURCES.txt"
echo "bundle-libraries.sh: ${#bundled[@]} libraries and ${#plugins[@]} plugins from ${#packages[@]} packages," \
    "$(ls "$folder/licenses/common-licenses" | wc -l) licence texts, $(grep -c '^  source package:' "$folder/licenses/SOURCES.txt") LGPL sources named"
