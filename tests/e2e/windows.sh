#!/usr/bin/env bash
# The Windows game under Wine, in a private Xvfb: it starts and reaches the menu, shown as on Linux
# (its size, centred, frameless, off the task bar); a wrestler saved from the editor is appended to
# the roster beside the exe as Windows text (CR LF line ends, é as the Windows-1252 byte E9); Exit
# ends it with status 0.
#   usage: windows.sh <wine runner> <winstyle.exe> <game> <starter roster> <grab tool> <screens dir>
# <game> is skarnox.exe, which plays in a folder of its own with the starter roster beside it (the
# runner, the build's wine-run.sh, finds the DLLs); or an unpacked game folder, copied without its
# roster, so the save creates wrs.dat (the runner is then plain wine: the folder has its DLLs).
# The Wine prefix WINEPREFIX names must be running (scripts/wine-session.sh).
# With the case "scaled" last, it only starts skarnox.exe on a 120 dpi Windows desktop (a display
# scale of 1.25) and checks that the menu is drawn at that scale, its picture too, then exits.
E2E_WINE_RUN=$1
E2E_WINSTYLE=$2
shift 2
source "$(dirname "$0")/lib.sh"
E2E_CASE=${1:-}

[[ -n ${WINEPREFIX:-} ]] || e2e_fail "WINEPREFIX names no Wine prefix"
command -v wine >/dev/null || {
    echo "e2e: wine is not installed (bash scripts/deps.sh windows installs it)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
}

e2e_install_game() {
    E2E_GAME_DIR=$E2E_DIR/game
    if [[ -d $E2E_GAME_BINARY ]]; then
        cp -r "$E2E_GAME_BINARY" "$E2E_GAME_DIR"
        rm -f "$E2E_GAME_DIR/wrs.dat"
    else
        mkdir -p "$E2E_GAME_DIR"
        cp "$E2E_GAME_BINARY" "$E2E_GAME_DIR/skarnox.exe"
        cp "$E2E_STARTER_ROSTER" "$E2E_GAME_DIR/wrs.dat"
    fi
}

e2e_start_game() {
    # Wine's desktop opens on the game's display only when no earlier one is still going away.
    bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" settle "$WINEPREFIX" ||
        e2e_fail "Wine's desktop of an earlier run does not end"
    (
        cd /
        exec "$E2E_WINE_RUN" "$E2E_GAME_DIR/skarnox.exe" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    e2e_log "game started under Wine, pid $E2E_GAME_PID"
}

# As e2e_check_screen, but with no window manager to tell it under Wine, the task bar is asked of
# Windows itself: a tool window, not an app window, with no caption and no sizing frame.
check_screen() { # <window> <name> <width> <height> <exact title>
    e2e_check_placement "$1" "$2" "$3" "$4"
    local style
    style=$("$E2E_WINE_RUN" "$E2E_WINSTYLE" "$5" 2>&1 </dev/null | tr -d '\r') || e2e_fail "winstyle: $style"
    [[ $style == "1 0 0 0" ]] ||
        e2e_fail "$2 would show in the task bar or has a frame (toolwindow appwindow caption thickframe: $style)"
    e2e_log "$2: a tool window, off the task bar"
}

shots=windows-
[[ -d $E2E_GAME_BINARY ]] && shots=windows-folder-

# True when pixel x, y of window $1 is brighter than $4 on every channel.
brighter_than() {
    local rgb
    read -ra rgb <<<"$(e2e_pixel "$1" "$2" "$3")" || return 1
    ((${#rgb[@]} == 3 && rgb[0] > $4 && rgb[1] > $4 && rgb[2] > $4))
}

if [[ $E2E_CASE == scaled ]]; then
    desktop='HKCU\Control Panel\Desktop'
    wine_reg() { "$E2E_WINE_RUN" reg "$@" </dev/null >/dev/null 2>&1; }
    wine_reg add "$desktop" /v LogPixels /t REG_DWORD /d 120 /f || e2e_fail "could not set 120 dpi"
    restore_dpi() {
        local status=$?
        wine_reg delete "$desktop" /v LogPixels /f
        set +e
        (exit "$status") # e2e_cleanup ends with the test's status
        e2e_cleanup
    }
    trap restore_dpi EXIT
    e2e_start_xvfb
    e2e_install_game
    e2e_start_game
    menu=$(e2e_wait_window "$E2E_MENU" 90)
    # 481 x 335 at 1.25, and the lit ring canvas of the picture (drawn by the build at 599 x 418) where
    # it lies at that scale; a picture not drawn leaves the screen's dark background there.
    check_screen "$menu" Mains 601 419 'WinSkarnox: Gorvisk Edition - v0.666'
    e2e_until 10 brighter_than "$menu" 375 250 100 ||
        e2e_fail "the picture is not drawn at 1.25: pixel 375,250 is $(e2e_pixel "$menu" 375 250)"
    e2e_shot "$menu" windows-mains-120dpi
    e2e_click "$menu" 80 350 # Exit, at 1.25
    e2e_expect_exit 0 30
    exit 0
fi

e2e_start_xvfb
# Wine types a character only from a key of a keyboard layout it knows; on the French one é has its
# own key.
setxkbmap -display "$DISPLAY" fr || e2e_fail "could not set the French keyboard layout"
e2e_install_game
ROSTER=$E2E_GAME_DIR/wrs.dat
e2e_start_game

menu=$(e2e_wait_window "$E2E_MENU" 90)
check_screen "$menu" Mains 481 335 'WinSkarnox: Gorvisk Edition - v0.666'
e2e_shot "$menu" "${shots}mains"

e2e_menu_entry "$menu" Editor
e2e_wait_gone "$menu"
editor=$(e2e_wait_window "$E2E_EDITOR" 30)
check_screen "$editor" wedit 227 375 'Wrestler Editor'

# The name, abbreviation and finisher boxes typed; the other boxes empty, the drop-downs on their
# first items.
type_into() { # <twips left top width height> <text>
    e2e_click_control "$editor" "$1" "$2" "$3" "$4"
    e2e_type "$5"
}
type_into 120 360 3135 285 'Ré Windows'
type_into 120 960 3135 285 'RW'
type_into 120 2760 3135 285 'Wine Press'
e2e_shot "$editor" "${shots}wedit"
e2e_click_control "$editor" 1920 4920 1335 255 # Save Wrestler

expected=$E2E_DIR/expected.dat
{
    [[ -d $E2E_GAME_BINARY ]] || cat "$E2E_STARTER_ROSTER"
    printf '%s\r\n' 'R'$'\xe9'' Windows' 'RW' '' '' 0 0 'Wine Press' 0 0 ''
} >"$expected"
e2e_expect_roster "$expected" "$ROSTER" "the roster does not hold exactly what it held before and the saved record"
e2e_log "roster: $(stat -c %s "$ROSTER") bytes, the saved record last"

e2e_click_control "$editor" 1920 5280 1335 255 # Back
e2e_wait_gone "$editor"
menu=$(e2e_wait_window "$E2E_MENU" 30)
e2e_menu_entry "$menu" Exit
e2e_expect_exit 0 30
