#!/usr/bin/env bash
# The Linux archive and the Debian package, each in a fresh Debian as a new machine gets it
# (tests/e2e/chroot.sh: debootstrap --variant=minbase; Debian 12 for the archive, this machine's release
# for the package, see below), played by an unprivileged user in a private Xvfb of this machine.
#   usage: installed.sh <archive or package> <starter roster> <grab tool> <screens dir> tarball|deb
# tarball: the system has only the desktop's base (packaging/system-libraries.txt: glibc, libGL
#   without libEGL and libOpenGL, libX11 and libxcb, fontconfig and freetype, with what Debian's packages of them need, but ICU, which
#   Mesa's LLVM brings and the test takes out again), so no Qt, no ICU, and no libstdc++ but the minbase
#   system's own. The archive is unpacked into the player's home;
#   the game shows its menu, loads no library from outside its folder but the base, and a wrestler
#   saved in the editor is appended to the roster beside it, byte for byte.
# deb: the package installed with apt-get install ./skarnox_*.deb (its dependencies come from the
#   mirror, without recommended packages). The game, /usr/games/skarnox, shows its menu and has made
#   the player's roster ~/.local/share/skarnox/wrs.dat as a copy of the starter roster; a wrestler
#   saved is appended to it; apt-get remove takes the game away and leaves that roster as it was.
# Needs root (debootstrap, chroot, mount) and the network to the Debian mirror.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/chroot.sh"
E2E_CASE=${1:-}
[[ $E2E_CASE == tarball || $E2E_CASE == deb ]] || e2e_fail "the case is tarball or deb, not '$E2E_CASE'"
[[ -f $E2E_GAME_BINARY ]] || e2e_fail "no $E2E_GAME_BINARY"
# Which Debian: a package is built for the release it was built on, so it goes into a fresh system of
# this machine's release. The archive goes into Debian 12, the oldest Debian its glibc floor of 2.35
# lets in, unless it was built on a later release, whose glibc sets a higher floor: then into this
# machine's release (the released archive is built on Debian 12; see the README).
host_suite=$(chroot_host_suite)
if [[ $E2E_CASE == deb ]]; then
    CHROOT_SUITE=$host_suite
else
    floor=$(tar -xzOf "$E2E_GAME_BINARY" --wildcards '*/skarnox' | sed -n 's/^floor=//p')
    [[ -n $floor ]] || e2e_fail "the archive's launcher names no glibc floor"
    CHROOT_SUITE=bookworm
    if [[ $(printf '%s\n' "$floor" 2.36 | sort -V | tail -n 1) != 2.36 ]]; then
        CHROOT_SUITE=$host_suite
        e2e_log "this archive needs glibc $floor, more than Debian 12's 2.36 (it was built on $host_suite, not" \
            "on Debian 12 as the release is): tried in a fresh $host_suite instead"
    fi
fi
[[ -n $CHROOT_SUITE ]] || e2e_fail "this machine's Debian release has no name in /etc/os-release"
if [[ $(id -u) -ne 0 ]] || ! command -v debootstrap >/dev/null; then
    echo "e2e: installed.sh needs root and debootstrap (bash scripts/deps.sh deb installs it)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi

end_installed() {
    local status=$?
    if [[ -n $E2E_GAME_PID ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        kill -KILL "$E2E_GAME_PID" 2>/dev/null || true
        wait "$E2E_GAME_PID" 2>/dev/null || true
    fi
    E2E_GAME_PID=
    chroot_remove || status=1
    set +e
    (exit "$status") # e2e_cleanup ends with the test's status
    e2e_cleanup
}
trap end_installed EXIT

# libgl1 brings libglx0 and libglvnd0 along; neither libegl1 nor libopengl0, which the archive carries.
desktop_base=(libgl1 libx11-6 libx11-xcb1 libxcb1 libfontconfig1 libfreetype6)

chroot_make || e2e_fail "no fresh Debian"
player_home=/home/player
chroot_run useradd --create-home --home-dir "$player_home" --shell /bin/sh player ||
    e2e_fail "could not add the player"
player_uid=$(chroot_run id -u player)
player_gid=$(chroot_run id -g player)
as_player() { # <command>...: run as the player, in a clean environment
    (
        cd /
        exec chroot --userspec="$player_uid:$player_gid" --groups="$player_gid" "$CHROOT_ROOT" /usr/bin/env -i \
            PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$player_home" USER=player LANG=C.UTF-8 "$@"
    )
}
root_of() { echo "$CHROOT_ROOT$1"; } # a path inside, as seen from here

if [[ $E2E_CASE == tarball ]]; then
    chroot_install "${desktop_base[@]}" || e2e_fail "could not install the desktop's base"
    # Debian's libGL comes with Mesa, whose LLVM needs libxml2, which needs ICU: ICU is taken out
    # again (nothing of the base loads it unless a program draws with OpenGL), so the game can only be
    # using its own.
    # (Debian 13's base brings no ICU along: then there is none to take out.)
    icu=$(chroot_run dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 'libicu[0-9]*' 2>/dev/null | awk '$1 == "ii" {print $2}' || true)
    # shellcheck disable=SC2086 # one word per package
    [[ -z $icu ]] || chroot_run dpkg --remove --force-depends $icu >>"$(root_of /root/apt.log)" 2>&1 ||
        e2e_fail "could not take ICU ($icu) out of the fresh system"
    qt=$(find "$CHROOT_ROOT/usr/lib" -name 'libQt6*' -o -name 'libicu*' | head -n 3)
    [[ -z $qt ]] || e2e_fail "the fresh system has Qt or ICU already: $qt"
    e2e_log "no Qt, no ICU; libstdc++ is minbase's own: $(chroot_run dpkg-query -W -f='${Version}' libstdc++6)"
    tar -xzf "$E2E_GAME_BINARY" -C "$(root_of "$player_home")"
    folder=$(cd "$(root_of "$player_home")" && echo skarnox-*)
    [[ -d $(root_of "$player_home/$folder") ]] || e2e_fail "the archive holds no skarnox-* folder"
    chroot_run chown -R player:player "$player_home/$folder"
    roster=$player_home/$folder/wrs.dat
    # The README's steps for a menu entry, as written, by a new player who has no ~/.local yet.
    [[ ! -e $(root_of "$player_home/.local") ]] || e2e_fail "the new player has a ~/.local already"
    steps=$(awk '/^For a menu entry/ {found = 1} found && /^```/ {if (inside) exit; inside = 1; next} inside' \
        "$(dirname "$0")/../../README.md")
    [[ -n $steps ]] || e2e_fail "the README has no menu-entry steps"
    as_player sh -c "cd && set -e
$steps" >"$E2E_DIR/steps.log" 2>&1 || {
        cat "$E2E_DIR/steps.log" >&2
        e2e_fail "the README's menu-entry steps failed for a new player"
    }
    share=$(root_of "$player_home/.local/share")
    [[ ! -e $share/share ]] || e2e_fail "the menu-entry steps made ~/.local/share/share"
    while read -r file; do
        cmp -s "$(root_of "$player_home/$folder/share")/$file" "$share/$file" ||
            e2e_fail "the menu-entry steps did not copy share/$file to ~/.local/share/$file"
    done < <(cd "$(root_of "$player_home/$folder/share")" && find . -type f)
    # A login shell, as the menu's session has, finds the game on its PATH through the link.
    found=$(as_player sh -lc 'command -v skarnox') || e2e_fail "a login shell finds no skarnox on its PATH"
    [[ $found == "$player_home/.local/bin/skarnox" ]] || e2e_fail "the login shell's skarnox is $found"
    e2e_log "the README's menu-entry steps ($(wc -l <<<"$steps") lines), as a new player:" \
        "$(find "$share" -type f | wc -l) files in ~/.local/share, skarnox on a login PATH at $found"
    game=$found
else
    cp "$E2E_GAME_BINARY" "$(root_of /tmp)/"
    package=$(basename "$E2E_GAME_BINARY")
    start=$SECONDS
    chroot_run apt-get update -qq >"$(root_of /root/apt.log)" 2>&1 &&
        chroot_run sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$package" \
            >>"$(root_of /root/apt.log)" 2>&1 || {
        tail -n 30 "$(root_of /root/apt.log)" >&2
        e2e_fail "apt-get install ./$package failed"
    }
    e2e_log "apt-get install ./$package: $(grep -c '^Setting up' "$(root_of /root/apt.log)") packages ($((SECONDS - start)) s)"
    game=/usr/games/skarnox
    roster=$player_home/.local/share/skarnox/wrs.dat
    [[ -f $(root_of /usr/share/games/skarnox/wrs.dat) ]] || e2e_fail "no starter roster in /usr/share/games/skarnox"
fi
chroot_run test -x "$game" || e2e_fail "no game at $game"

e2e_start_xvfb
e2e_start_game() {
    mkdir -p -m 700 "$(root_of /run/user/"$player_uid")"
    chroot_run chown player:player /run/user/"$player_uid"
    # chroot execs the game in its own process: the pid the windows carry is this one.
    (
        cd /
        exec chroot --userspec="$player_uid:$player_gid" --groups="$player_gid" "$CHROOT_ROOT" /usr/bin/env -i \
            PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$player_home" USER=player LANG=C.UTF-8 \
            DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user/"$player_uid" QT_QPA_PLATFORM=xcb \
            "$game" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    e2e_log "game $game started in the fresh Debian as the player (uid $player_uid), pid $E2E_GAME_PID"
}
e2e_start_game
menu=$(e2e_wait_window "$E2E_MENU" 60)
e2e_check_screen "$menu" "Mains ($E2E_CASE)" 481 335
e2e_shot "$menu" "installed-$E2E_CASE-mains"

# The libraries it runs on, as this machine names their files: from its own folder, or the system's base.
maps=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$E2E_GAME_PID/maps" | sort -u)
if [[ $E2E_CASE == tarball ]]; then
    outside=$(grep -v "^$CHROOT_ROOT$player_home/$folder/" <<<"$maps" | xargs -n 1 basename | sed 's/\.so\..*/.so/' | sort -u)
    e2e_log "loaded $(wc -l <<<"$maps") libraries, from outside its folder only: $(echo $outside)"
    for library in $outside; do
        case $library in
        ld-linux-x86-64.so* | libc.so | libm.so | libgcc_s.so | libstdc++.so | libX11.so | libX11-xcb.so | libxcb.so | libXau.so | libXdmcp.so | libbsd.so | libmd.so | libfontconfig.so | \
            libfreetype.so | libexpat.so | libpng16.so | libz.so | libbrotli*.so | libbz2.so) ;; # libbz2: FreeType's on Debian 13
        *) e2e_fail "the game loaded $library from outside its folder and the desktop's base" ;;
        esac
    done
    # A portable copy that can write beside itself keeps its roster there: nothing in the player's data.
    [[ ! -e $(root_of "$player_home/.local/share/skarnox") ]] || e2e_fail "the portable game made ~/.local/share/skarnox"
    before=$E2E_STARTER_ROSTER
else
    e2e_log "loaded $(wc -l <<<"$maps") libraries"
    e2e_until 10 test -f "$(root_of "$roster")" || e2e_fail "no roster at ~/.local/share/skarnox/wrs.dat"
    cmp -s "$E2E_STARTER_ROSTER" "$(root_of "$roster")" ||
        e2e_fail "~/.local/share/skarnox/wrs.dat does not begin as the starter roster"
    owner=$(stat -c %u:%a "$(root_of "$roster")")
    [[ $owner == "$player_uid:"* ]] || e2e_fail "the player's roster is owned by $owner"
    e2e_log "the player's roster $roster: the starter roster ($(stat -c %s "$(root_of "$roster")") bytes), owned by the player"
    before=$E2E_STARTER_ROSTER
fi

e2e_menu_entry "$menu" Editor
e2e_wait_gone "$menu"
editor=$(e2e_wait_window "$E2E_EDITOR" 30)
type_into() { # <twips left top width height> <text>
    e2e_click_control "$editor" "$1" "$2" "$3" "$4"
    e2e_type "$5"
}
name="Ré $E2E_CASE"
type_into 120 360 3135 285 "$name"
type_into 120 960 3135 285 'FD'
type_into 120 2760 3135 285 'Fresh Debian Driver'
e2e_shot "$editor" "installed-$E2E_CASE-wedit"
e2e_click_control "$editor" 1920 4920 1335 255 # Save Wrestler
expected=$E2E_DIR/expected.dat
{
    cat "$before"
    printf '%s\r\n' "R"$'\xe9'" $E2E_CASE" 'FD' '' '' 0 0 'Fresh Debian Driver' 0 0 ''
} >"$expected"
e2e_expect_roster "$expected" "$(root_of "$roster")" "$roster does not hold what it held and the saved record, byte for byte"
e2e_log "saved: $roster holds the starter roster and the new record ($(stat -c %s "$(root_of "$roster")") bytes)"

e2e_click_control "$editor" 1920 5280 1335 255 # Back
e2e_wait_gone "$editor"
menu=$(e2e_wait_window "$E2E_MENU" 30)
e2e_menu_entry "$menu" Exit
e2e_expect_exit 0 30

if [[ $E2E_CASE == deb ]]; then
    cmp -s "$E2E_STARTER_ROSTER" "$(root_of /usr/share/games/skarnox/wrs.dat)" || e2e_fail "the starter roster was changed"
    chroot_run apt-get remove -y -q skarnox >>"$(root_of /root/apt.log)" 2>&1 || e2e_fail "apt-get remove skarnox failed"
    [[ ! -e $(root_of /usr/games/skarnox) ]] || e2e_fail "apt-get remove left /usr/games/skarnox"
    cmp -s "$expected" "$(root_of "$roster")" || e2e_fail "apt-get remove changed or removed the player's roster"
    e2e_log "apt-get remove skarnox: the game is gone, the player's roster is left as it was"
fi
