#!/usr/bin/env bash
# Prints the highest GLIBC_ symbol version that any ELF file in a folder needs (readelf's version
# needs), as x.y: the oldest glibc the folder runs on.
#   usage: glibc-floor.sh <folder> [GLIBC|GLIBCXX]
set -euo pipefail
prefix=${2:-GLIBC}
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] && readelf -V --wide "$file" 2>/dev/null
done < <(find "$1" -type f -print0) | grep -o "Name: ${prefix}_[0-9.]*" | sed "s/.*${prefix}_//" | sort -u -V | tail -n 1
