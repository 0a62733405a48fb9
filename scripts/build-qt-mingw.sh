#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, the windows platform plugin and the Windows styles) for 64-bit
# Windows with MinGW-w64, from Debian's own qt6-base source, into a cache folder outside the checkout.
# The version is that of the machine's own Qt (6.4.2 on Debian 12, 6.8.2 on Debian 13), whose tools
# the cross build runs and which must match it. A finished build is reused: the next run only checks
# its stamp.
#   usage: scripts/build-qt-mingw.sh          prints the Qt prefix on its last line
# The cache lives in $SKARNOX_CACHE (default: $XDG_CACHE_HOME/skarnox, or ~/.cache/skarnox).
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

bash scripts/deps.sh build windows >&2
# The upstream version of Debian's qt6-base-dev: "6.8.2+dfsg-9+deb13u2" is 6.8.2.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed -E 's/^[0-9]+://; s/[+~-].*//')
[[ $version =~ ^6\.[0-9]+\.[0-9]+$ ]] || {
    echo "build-qt-mingw.sh: no Qt version in qt6-base-dev's '$(dpkg-query -W -f='${Version}' qt6-base-dev)'" >&2
    exit 1
}
cache=${SKARNOX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skarnox}
prefix=$cache/qt-$version-mingw
features_off=(sql network dbus printsupport concurrent testlib opengl vulkan zstd tabletevent pkg_config
    system_zlib system_pcre2 system_harfbuzz system_freetype system_png system_jpeg system_doubleconversion)
options=()
for feature in "${features_off[@]}"; do
    options+=("-DFEATURE_$feature=OFF")
done

# The stamp names what the build was made from: other options or another toolchain file build again.
recipe=$({ echo "$version ${options[*]}"; cat cmake/mingw-w64-x86_64.cmake; } | sha256sum | cut -c1-16)
stamp=$prefix/skarnox-qt.stamp

if [[ -f $stamp && $(cat "$stamp") == "$recipe" ]]; then
    echo "$prefix"
    exit 0
fi

bash scripts/deb-src.sh >&2

work=$cache/qt-$version-mingw-work
rm -rf "$work" "$prefix"
mkdir -p "$work"
# Debian's source package, its patches applied by apt-get source.
(cd "$work" && apt-get source -qq qt6-base >/dev/null 2>&1)
src=$(ls -d "$work"/qt6-base-*/ | head -n 1)
src=${src%/} # no trailing slash: the licences below keep their paths inside the source
if ! grep -q "^set(QT_REPO_MODULE_VERSION \"$version\")" "$src/.cmake.conf"; then
    echo "build-qt-mingw.sh: Debian's qt6-base is not Qt $version" >&2
    exit 1
fi

echo "build-qt-mingw.sh: configuring" >&2
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no "${options[@]}" >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
echo "build-qt-mingw.sh: building (a few minutes on many cores, much longer on two)" >&2
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1 || {
    tail -n 40 "$work/install.log" >&2
    exit 1
}
# The licence texts of Qt and of the code it bundles: Qt's own, and each licence file that a bundled
# library's qt_attribution.json names, under its path in the source. The Windows folder takes those of
# the parts it ships (cmake/packaging-windows.cmake).
cp -r "$src/LICENSES" "$prefix/LICENSES"
find "$src/src" -name qt_attribution.json | while read -r attribution; do
    folder=$(dirname "$attribution")
    sed -n 's/.*"LicenseFile": *"\([^"]*\)".*/\1/p' "$attribution" | while read -r licence; do
        file=$(realpath -m "$folder/$licence")
        [[ -f $file ]] || continue
        mkdir -p "$prefix/LICENSES/3rdparty/$(dirname "${file#"$src"/}")"
        cp "$file" "$prefix/LICENSES/3rdparty/${file#"$src"/}"
    done
done
rm -rf "$work"
echo "$recipe" >"$stamp"
echo "$prefix"
