#!/usr/bin/env bash
# Checks an unpacked Windows game folder: exactly the expected files, at short flat paths, the licences
# only of what is shipped; every text file with CR LF line ends, and a README for players that says
# which Windows it needs and where the roster is; a windowed x86-64 exe with its icon and version
# information; every binary stripped; every DLL a binary imports either beside it or a part of Windows
# (looked up in a Wine prefix's system32); the starter roster unchanged, under its own name (never
# wrs.dat, which unpacking an update would replace); the icon at every size, the application manifest,
# every binary stripped of its symbols; no path of the build machine in any file; the licences the
# MinGW runtime's own; README.txt's tips for updating, Explorer and Qt's source.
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
    blake2 sha3-endian sha3-keccak rfc6234 siphash unicode unicode-cldr freetype freetype-bdf freetype-pcf freetype-zlib \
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
[[ ! -e $folder/wrs.dat ]] || fail "the folder carries a wrs.dat, which unpacking an update would replace"
# README.txt's tips: how to update, Explorer's address bar given the folder (it opens no file), the source
# of Qt, which the LGPL asks for.
grep -qF 'type %LOCALAPPDATA%\Skarnox into the address bar' "$folder/README.txt" ||
    fail "README.txt does not give Explorer's address bar the roster's folder"
grep -q 'address bar.*wrs\.dat' "$folder/README.txt" && fail "README.txt gives Explorer's address bar a file"
grep -q '^Updating to a new version' "$folder/README.txt" || fail "README.txt does not say how to update"
# The Qt it ships is the machine's own version (scripts/build-qt-mingw.sh).
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed -E 's/^[0-9]+://; s/[+~-].*//')
grep -qF "https://download.qt.io/archive/qt/${qt%.*}/$qt/" "$folder/README.txt" ||
    fail "README.txt does not say where Qt $qt's source is"
# The MinGW runtime's own terms, not a Debian copyright file.
grep -q '^GCC RUNTIME LIBRARY EXCEPTION' "$folder/licenses/mingw-w64-gcc.txt" ||
    fail "the GCC runtime's licence lacks its exception"
grep -q '(ZPL) version 2.1' "$folder/licenses/mingw-w64.txt" || fail "MinGW-w64's licence lacks the ZPL"
grep -qF 'debian.org/doc/packaging-manuals/copyright-format' "$folder/licenses/mingw-w64-gcc.txt" \
    "$folder/licenses/mingw-w64.txt" && fail "the MinGW licences are Debian's copyright files"

# No path of the build machine in any byte of any file: the checkout, the cache Qt was built in, the
# home and temporary folders, Qt's source folder and the cross compiler's, as bytes, as UTF-16 and with
# Windows' separators (a Wine path, Z:\...).
checkout=$(cd "$(dirname "$0")/.." && pwd)
cache=${SKARNOX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skarnox}
paths=("$checkout" "$(realpath -m "$cache")" "$HOME/" /tmp/ /root/ qt6-base- qtbase-everywhere-src /usr/lib/gcc/
    /usr/x86_64-w64-mingw32 /usr/share/mingw-w64 build-windows/ 'Z:\')
leaks=$(cd "$folder" && find . -type f -print0 | xargs -0 perl -e '
    my @paths = split /\n/, shift;
    my @forms = map { my $p = $_; (my $w = $p) =~ s{/}{\\}g; ($p, $w, map { join("\0", split(//, $_)) . "\0" } ($p, $w)) } @paths;
    my %seen;
    @forms = grep { !$seen{$_}++ } @forms;
    for my $file (@ARGV) {
        open(my $in, "<:raw", $file) or die "cannot read $file\n";
        local $/;
        my $bytes = <$in>;
        for my $form (@forms) {
            if (index($bytes, $form) >= 0) {
                (my $shown = $form) =~ s/\0//g;
                print "$file: $shown\n";
            }
        }
    }' "$(printf '%s\n' "${paths[@]}")")
[[ -z $leaks ]] || fail "paths of the build machine in the folder: $leaks"


objdump=x86_64-w64-mingw32-objdump
header=$($objdump -p "$folder/skarnox.exe")
grep -q 'file format pei-x86-64' <<<"$header" || fail "skarnox.exe is not a 64-bit Windows program"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$header" || fail "skarnox.exe would open a console window"

resources=$(x86_64-w64-mingw32-windres -i "$folder/skarnox.exe" -O rc | grep -v '^  0x')
# The icon under the name Qt's Windows plugin looks up for its windows (message boxes included), at the
# sizes Windows shows at 100 % to 200 % and Explorer's largest; windres gives each as "\<width in octal>".
grep -q '^"IDI_ICON1" 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "skarnox.exe has no icon IDI_ICON1"
sizes=$(sed -n 's/^ *"\\\([0-7]\{3\}\)\\[0-7]\{3\}\\000\\000".*Element no.*/\1/p' <<<"$resources" |
    while read -r octal; do
        size=$((8#$octal))
        echo $((size == 0 ? 256 : size))
    done | sort -n | tr '\n' ' ')
[[ $sizes == "16 20 24 32 40 48 64 128 256 " ]] || fail "skarnox.exe's icon has the sizes $sizes"
# The application manifest: long paths, Windows 10 and 11, per-monitor DPI awareness (version 2, as Qt sets it).
manifest=$(sed -n '/^1 24 \/\* RT_MANIFEST \*\//,/^END/p' <<<"$resources")
for setting in 'longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true<' \
    'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
    'dpiAwareness xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">PerMonitorV2<' \
    'requestedExecutionLevel level=""asInvoker""'; do
    grep -qF "$setting" <<<"$manifest" || fail "skarnox.exe's manifest lacks $setting"
done
for value in '"ProductName", "Skarnox"' "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\""; do
    grep -qF "VALUE $value" <<<"$resources" || fail "skarnox.exe's version information lacks $value"
done

system32=$prefix/drive_c/windows/system32
[[ -d $system32 ]] || fail "no Wine prefix at $prefix to look up system DLLs in"
while read -r binary; do
    $objdump -h "$folder/$binary" | grep -q '\.debug' && fail "$binary is not stripped"
    $objdump -t "$folder/$binary" | grep -q '^\[' && fail "$binary keeps its symbol table"
    while read -r dll; do
        # API sets are names Windows resolves to its own DLLs, not files.
        [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
        found=$(find "$folder" "$system32" -maxdepth 1 -iname "$dll" -print -quit)
        [[ -n $found ]] || fail "$binary needs $dll, which is neither in the folder nor part of Windows"
    done < <($objdump -p "$folder/$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||')
echo "check-windows-folder.sh: $folder holds every file, and every binary finds its DLLs"
