#!/usr/bin/env bash
# Puts the launcher in front of the game of a portable Linux folder that carries its libraries: the game
# becomes skarnox.bin, and skarnox the launcher (packaging/skarnox-launcher.sh.in), which says in one
# line what glibc it needs when the system's is older. The floor it checks is the highest GLIBC_
# version any binary in the folder needs, once bundle-libraries.sh has filled it.
#   usage: make-launcher.sh <game folder>
set -euo pipefail
folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "make-launcher.sh: $*" >&2
    exit 1
}
[[ $(head -c 4 "$folder/skarnox" | od -An -c | tr -d ' ') == 177ELF ]] || fail "$folder/skarnox is not the game"
mv -f "$folder/skarnox" "$folder/skarnox.bin"
floor=$(bash "$here/glibc-floor.sh" "$folder")
[[ $floor =~ ^[0-9]+\.[0-9]+$ ]] || fail "no glibc floor found in $folder ($floor)"
sed "s/@GLIBC_FLOOR@/$floor/" "$here/skarnox-launcher.sh.in" >"$folder/skarnox"
chmod 755 "$folder/skarnox"
echo "make-launcher.sh: skarnox starts skarnox.bin on glibc $floor or later"
