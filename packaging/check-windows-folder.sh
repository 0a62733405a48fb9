#!/usr/bin/env bash
# Checks an unpacked Windows game folder: exactly the expected files, at short flat paths, the licences
# only of what is shipped; every text file with CR LF line ends, and a README for players that says
# which Windows it needs and where the roster is; a windowed x86-64 exe with its icon and version
# information; every binary stripped; every DLL a binary imports either beside it or a part of Windows
# (looked up in a Wine prefix's system32); the starter roster unchanged, under its own name (never
# wrs.dat, which unpacking an update would replace).
#   usage: check-windows-folder.sh <folder> <version> <starter roster> <wine prefix>
set -euo pipefail

folder=$1 version=$2 starter=$3 prefix=$4
fail() {
    echo "check-windows-folder.sh: $*" >&2
    exit 1
}

expected=(skarnox.exe wrs-starter.dat README.txt LICENSE.txt
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
# The licences (cmake/packaging-windows.cmake): flat, one per part shipped.
for licence in qt-lgpl-3.0 qt-gpl-3.0 qt-webgradients zlib pcre2 pcre2-sljit double-conversion easing tinycbor \
    blake2 sha3-endian sha3-keccak rfc6234 siphash unicode freetype freetype-bdf freetype-pcf freetype-zlib \
    harfbuzz libpng md4c icc-srgb aglfn image-scaling region-x-consortium mingw-w64-gcc mingw-w64 liberation-fonts; do
    expected+=("licenses/$licence.txt")
done
missing=()
for file in "${expected[@]}"; do
    [[ -f $folder/$file ]] || missing+=("$file")
done
[[ ${#missing[@]} -eq 0 ]] || fail "missing: ${missing[*]}"
extra=$(cd "$folder" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[[ -z $extra ]] || fail "unexpected files: $extra"
# Short, flat paths, as Windows' own tools show them without trouble.
long=$(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | awk -F/ 'NF > 2 || length($0) > 40' || true)
[[ -z $long ]] || fail "paths deeper than a folder or longer than 40 characters: $long"
# Every text file with Windows' line ends, CR LF, and no line end alone.
while read -r text; do
    lines=$(tr -cd '\n' <"$folder/$text" | wc -c)
    [[ $lines -gt 0 && $(grep -c $'\r$' "$folder/$text") -eq $lines ]] || fail "$text does not have CR LF line ends"
done < <(cd "$folder" && find . -name '*.txt' | sed 's|^\./||')
grep -q 'Windows 10' "$folder/README.txt" || fail "README.txt does not say which Windows it needs"
grep -qF '%LOCALAPPDATA%\Skarnox\wrs.dat' "$folder/README.txt" || fail "README.txt does not say where the roster is"

cmp -s "$folder/wrs-starter.dat" "$starter" || fail "wrs-starter.dat is not the starter roster"

objdump=x86_64-w64-mingw32-objdump
header=$($objdump -p "$folder/skarnox.exe")
grep -q 'file format pei-x86-64' <<<"$header" || fail "skarnox.exe is not a 64-bit Windows program"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$header" || fail "skarnox.exe would open a console window"

resources=$(x86_64-w64-mingw32-windres -i "$folder/skarnox.exe" -O rc | grep -v '^  0x')
grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "skarnox.exe has no icon"
[[ $(grep -c 'RT_ICON' <<<"$resources") -ge 4 ]] || fail "skarnox.exe's icon lacks its sizes"
for value in '"ProductName", "Skarnox"' "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\""; do
    grep -qF "VALUE $value" <<<"$resources" || fail "skarnox.exe's version information lacks $value"
done

system32=$prefix/drive_c/windows/system32
[[ -d $system32 ]] || fail "no Wine prefix at $prefix to look up system DLLs in"
while read -r binary; do
    $objdump -h "$folder/$binary" | grep -q '\.debug' && fail "$binary is not stripped"
    while read -r dll; do
        # API sets are names Windows resolves to its own DLLs, not files.
        [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
        found=$(find "$folder" "$system32" -maxdepth 1 -iname "$dll" -print -quit)
        [[ -n $found ]] || fail "$binary needs $dll, which is neither in the folder nor part of Windows"
    done < <($objdump -p "$folder/$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||')
echo "check-windows-folder.sh: $folder holds every file, and every binary finds its DLLs"
