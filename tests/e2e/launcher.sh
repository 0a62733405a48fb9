#!/usr/bin/env bash
# The Linux archive's launcher (packaging/skarnox-launcher.sh.in) against the glibc versions a system may
# report: below the floor one line that names both and status 1, the game never started; at or above
# it, or where the system says nothing a version can be read from, the game started with the arguments
# and under the name skarnox, through a link as well. The versions are compared as numbers (2.4 is
# older than 2.35, 2.100 newer).
#   usage: launcher.sh <launcher template>
set -euo pipefail
template=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/skarnox-launcher.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/game" "$dir/bin" "$dir/links"
sed 's/@GLIBC_FLOOR@/2.35/' "$template" >"$dir/game/skarnox"
# A program stands in for the game: it says how it was started (a script could not tell its argv[0]).
printf '%s\n' '#include <stdio.h>' \
    'int main(int c, char** v) { printf("started as %s with", v[0]); for (int i = 1; i < c; ++i) printf(" [%s]", v[i]); puts(""); }' |
    ${CC:-cc} -x c - -o "$dir/game/skarnox.bin"
chmod 755 "$dir/game/skarnox" "$dir/game/skarnox.bin"
ln -s "$dir/game/skarnox" "$dir/links/skarnox"

failed=0
check() { # <case> <what getconf GNU_LIBC_VERSION says, or "fails"> <expected status> <expected output>
    local name=$1 reported=$2 status=0
    if [[ $reported == fails ]]; then
        printf '#!/bin/sh\nexit 1\n' >"$dir/bin/getconf"
    else
        printf '#!/bin/sh\n[ "$1" = GNU_LIBC_VERSION ] && echo "%s"\n' "$reported" >"$dir/bin/getconf"
    fi
    chmod 755 "$dir/bin/getconf"
    PATH=$dir/bin:$PATH "$dir/links/skarnox" one "two words" >"$dir/out" 2>&1 || status=$?
    if [[ $status -ne $3 || $(cat "$dir/out") != "$4" ]]; then
        echo "FAILED $name: status $status, expected $3 and \"$4\":" >&2
        sed 's/^/    /' "$dir/out" >&2
        failed=1
    else
        echo "ok $name: $(cat "$dir/out")"
    fi
}
started="started as skarnox with [one] [two words]"
check "Debian 11" "glibc 2.31" 1 "skarnox: needs glibc 2.35 or later; this system has 2.31"
check "a single-digit minor" "glibc 2.4" 1 "skarnox: needs glibc 2.35 or later; this system has 2.4"
check "an older major" "glibc 1.99" 1 "skarnox: needs glibc 2.35 or later; this system has 1.99"
check "the floor itself" "glibc 2.35" 0 "$started"
check "Debian 12" "glibc 2.36" 0 "$started"
check "a three-digit minor" "glibc 2.100" 0 "$started"
check "a development snapshot" "glibc 2.41.9000" 0 "$started"
check "a newer major" "glibc 3.0" 0 "$started"
check "not glibc" "fails" 0 "$started"
check "words, not a version" "glibc unknown" 0 "$started"
exit "$failed"
