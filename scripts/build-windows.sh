#!/usr/bin/env bash
# Cross-builds the Windows game and its tests into build-windows/ (the game: build-windows/skarnox.exe).
#   1. the packages (scripts/deps.sh windows), and Qt for MinGW-w64 in the cache folder
#      (scripts/build-qt-mingw.sh: built once, about 5 minutes on 15 cores, far longer on 2);
#   2. the build's own tools (the SVG renderer, the icon packer), built natively in build/;
#   3. the cross build, a Release one, configured with that Qt's qt-cmake.
# In CI (CI=true) warnings are errors.
#   usage: scripts/build-windows.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build test windows
qt=$(bash scripts/build-qt-mingw.sh | tail -n 1)
werror=OFF
[[ ${CI:-} == true ]] && werror=ON

# A fresh build/ is configured as scripts/build.sh does it; one that scripts/test.sh made keeps its settings.
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
fi
host_tools=(skarnox_svg2png skarnox_makeico)
# With the tests: the grab tool they look with, and the Linux game whose text the Windows game's is
# compared with.
grep -q '^BUILD_TESTING:BOOL=ON' build/CMakeCache.txt && host_tools+=(skarnox_grab skarnox)
cmake --build build --target "${host_tools[@]}"

"$qt/bin/qt-cmake" -S . -B build-windows -G Ninja \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror \
    -DSKARNOX_HOST_BUILD="$PWD/build" "$@" >/dev/null
cmake --build build-windows -j "$(nproc)"
