#!/usr/bin/env bash
# Checks the libraries an unpacked Linux game folder carries (packaging/bundle-libraries.sh), and prints
# the oldest system it can run on:
#   - the platform plugin, qt.conf and a licence for every bundled library are there;
#   - every library the game and its plugins need is either in lib/ (and found there, never in the
#     system), or one of the desktop's base (packaging/system-libraries.txt);
#   - the highest GLIBC_ and GLIBCXX_ symbol versions that any shipped binary needs: the floor of the
#     systems the folder runs on, whose glibc and libstdc++ it uses.
#   usage: check-libraries.sh <game folder>
set -euo pipefail

folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "check-libraries.sh: $*" >&2
    exit 1
}
for file in skarnox skarnox.bin qt.conf platforms/libqxcb.so platforms/libqwayland-generic.so \
    wayland-shell-integration/libxdg-shell.so lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 \
    lib/libQt6XcbQpa.so.6; do
    [[ -f $folder/$file ]] || fail "missing: $file"
done
# Read whole before grep looks: grep -q stops at the first match, and objdump, cut off, would fail the pipe.
grep -Eq '^ +RPATH +\$ORIGIN/lib$' <<<"$(objdump -p "$folder/skarnox.bin")" || fail "the game's RPATH is not \$ORIGIN/lib"
[[ $(find "$folder/licenses" -name '*.txt' | wc -l) -gt 0 ]] || fail "no licences in licenses/"
# The licences stand on their own: no pointer to a system's /usr/share/common-licenses, every text they
# name carried as a regular file, and each LGPL library's source named.
! grep -rl /usr/share/common-licenses "$folder/licenses" || fail "these licences point into /usr/share/common-licenses"
for name in $(grep -oh 'licenses/common-licenses/[{A-Za-z0-9.+_,-]*' "$folder"/licenses/*.txt | sed -e 's|.*/||' -e 's/[.]*$//' -e 's/[{}]//g' | tr , ' ' | sort -u); do
    [[ -f $folder/licenses/common-licenses/$name && ! -L $folder/licenses/common-licenses/$name ]] ||
        fail "licenses/common-licenses/$name is named but not carried as a regular file"
done
for copyright in "$folder"/licenses/*.txt; do
    package=$(basename "$copyright" .txt)
    [[ $package == SOURCES ]] && continue
    if grep -Eqi 'LGPL|Lesser General Public|Library General Public' "$copyright"; then
        grep -q "(Debian package $package)" "$folder/licenses/SOURCES.txt" || fail "licenses/SOURCES.txt does not name $package's source"
    fi
done

mapfile -t system < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/system-libraries.txt")
# Looked up in a table: a pipe into grep -q could break and, under pipefail, fail the lookup by chance.
declare -A is_system=()
for name in "${system[@]}"; do is_system[$name]=1; done
binaries=()
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] && binaries+=("$file")
done < <(find "$folder" -type f -print0)

# Each library a binary names, as the loader finds it for the game: through its RPATH, which covers the
# plugins' and the libraries' own dependencies too (so LD_LIBRARY_PATH stands in for it here). What the
# desktop's base libraries need in turn is the system's business.
problems=()
for binary in "${binaries[@]}"; do
    declare -A found=()
    while read -r name arrow path _; do
        [[ $arrow == "=>" ]] && found[$name]=$path
    done < <(LD_LIBRARY_PATH=$folder/lib ldd "$binary" 2>/dev/null)
    while read -r name; do
        path=${found[$name]:-not}
        if [[ -n ${is_system[$name]:-} ]]; then
            [[ -e $folder/lib/$name ]] && problems+=("the desktop's own $name is in lib/")
        elif [[ $path == "not" ]]; then
            problems+=("${binary#"$folder"/} needs $name, which is nowhere")
        elif [[ $path != "$folder"/lib/* ]]; then
            problems+=("${binary#"$folder"/} finds $name outside the folder: $path")
        fi
    done < <(objdump -p "$binary" | awk '$1 == "NEEDED" {print $2}')
    unset found
done
if ((${#problems[@]})); then
    printf '  %s\n' "${problems[@]}" | sort -u >&2
    fail "libraries out of place"
fi

# Every GLIBC_ and GLIBCXX_ version any shipped binary needs (readelf's version needs), the highest of each.
glibc=GLIBC_$(bash "$here/glibc-floor.sh" "$folder" GLIBC)
glibcxx=GLIBCXX_$(bash "$here/glibc-floor.sh" "$folder" GLIBCXX)
# The launcher checks that very floor before it starts the game.
grep -qx "floor=${glibc#GLIBC_}" "$folder/skarnox" || fail "the launcher's glibc floor is not ${glibc#GLIBC_}"
echo "check-libraries.sh: ${#binaries[@]} binaries, $(ls "$folder/lib" | wc -l) bundled libraries, all found in the folder"
echo "check-libraries.sh: highest versions needed: ${glibc} and ${glibcxx}: the folder runs on a system whose glibc is ${glibc#GLIBC_} or later and whose libstdc++ has ${glibcxx}"
