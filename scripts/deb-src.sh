#!/usr/bin/env bash
# Makes Debian's source packages reachable for `apt-get source`: copies the machine's own Debian
# entries as deb-src entries, with the same URIs, into a file of their own. Nothing is done when the
# sources are already there.
#   usage: scripts/deb-src.sh
set -euo pipefail

target=/etc/apt/sources.list.d/skarnox-deb-src.sources
apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

entries=$(mktemp)
trap 'rm -f "$entries"' EXIT
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    # deb822: every stanza of Types "deb" again with Types "deb-src".
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[ \t]*deb([ \t]|\n|$)/ { sub(/Types:[ \t]*deb/, "Types: deb-src"); print }' \
        /etc/apt/sources.list.d/debian.sources >"$entries"
elif [[ -f /etc/apt/sources.list ]]; then
    # One-line format: every "deb" line of a Debian URI turned into a "deb-src" line.
    grep -E '^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[a-z]+://[^[:space:]]*debian' /etc/apt/sources.list |
        sed 's/^deb/deb-src/' >"$entries" || true
    target=/etc/apt/sources.list.d/skarnox-deb-src.list
fi
if [[ ! -s $entries ]]; then
    echo "deb-src.sh: no Debian entry found in the apt sources to copy" >&2
    exit 1
fi
"${sudo[@]}" install -m 644 "$entries" "$target"
"${sudo[@]}" apt-get update -qq
