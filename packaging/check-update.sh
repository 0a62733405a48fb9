#!/usr/bin/env bash
# An update unpacked over the folder of an older version, replacing every file it brings, as a player
# does it (tar -xzf, unzip -o, Explorer's "Replace the files"), keeps the player's roster: the archive
# carries the starter roster as wrs-starter.dat, never a wrs.dat. The folder of an older version: the
# archive unpacked, with the player's roster in it (the starter and a wrestler they saved); then the same
# archive is unpacked over it. With a Linux archive, the updated game is then started
# (packaging/start-in-xvfb.sh), which must leave that roster as it is.
#   usage: check-update.sh <archive: .tar.gz or .zip> <starter roster>
set -euo pipefail

archive=$1 starter=$2
fail() {
    echo "check-update.sh: $*" >&2
    exit 1
}
unpack() {
    case $archive in
    *.tar.gz) tar -xzf "$archive" -C "$scratch" ;;
    *.zip) unzip -o -q "$archive" -d "$scratch" ;;
    *) fail "not a .tar.gz or .zip: $archive" ;;
    esac
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unpack
game=$(echo "$scratch"/skarnox-*)
[[ -d $game ]] || fail "the archive holds no skarnox-* folder"
[[ ! -e $game/wrs.dat ]] || fail "the archive carries a wrs.dat, which unpacking an update would replace"
cmp -s "$game/wrs-starter.dat" "$starter" || fail "wrs-starter.dat is not the starter roster"

# The player's roster: the starter and a wrestler of their own, with a Windows-1252 name.
player=$scratch/player.dat
{
    cat "$starter"
    printf '%s\r\n' 'Kept Through Updates'$'\xe9' 'KTU' '300' "6'0" 2 1 'The Update' 0 0 ''
} >"$player"
cp "$player" "$game/wrs.dat"
unpack
cmp -s "$player" "$game/wrs.dat" || fail "unpacking the update over the folder changed the player's roster"
cmp -s "$starter" "$game/wrs-starter.dat" || fail "unpacking the update did not bring its starter roster"
echo "check-update.sh: unpacked over the old folder, the player's roster is kept ($(stat -c %s "$player") bytes)"

if [[ $archive == *.tar.gz ]]; then
    status=0
    bash "$(dirname "$0")/start-in-xvfb.sh" "$game" || status=$?
    [[ $status -eq 77 ]] && echo "check-update.sh: the start was not tried" && exit 0
    [[ $status -eq 0 ]] || exit "$status"
    cmp -s "$player" "$game/wrs.dat" || fail "the updated game changed the player's roster"
    echo "check-update.sh: the updated game started and kept the player's roster"
fi
