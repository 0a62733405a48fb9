#!/usr/bin/env bash
# The Windows game under Wine, in a private Xvfb: it starts and reaches the menu, shown as on Linux
# (its size, centred, frameless, off the task bar); a wrestler saved from the editor is appended to
# the roster beside the exe as Windows text (CR LF line ends, é as the Windows-1252 byte E9); Exit
# ends it with status 0.
#   usage: windows.sh <wine runner> <winstyle.exe> <game> <starter roster> <grab tool> <screens dir>
# <game> is skarnox.exe, which plays in a folder of its own with the starter roster beside it (the
# runner, the build's wine-run.sh, finds the DLLs); or an unpacked game folder, which has no wrs.dat but
# its starter roster, wrs-starter.dat, from which the game makes wrs.dat (the runner is then plain wine:
# the folder has its DLLs).
# The Wine prefix WINEPREFIX names must be running (scripts/wine-session.sh).
# With the case "scaled" last, it only starts skarnox.exe on a 120 dpi Windows desktop (a display
# scale of 1.25) and checks that the menu is drawn at that scale, its picture and its text too (smoothed),
# then exits. Other cases, each described where it runs below:
#   text      the editor's text as the Linux build draws it (E2E_LINUX_GAME names that game)
#   deadtime  a click 0.1 s after a message box's OK is taken (E2E_PLAINBOX: the plain programs); the
#             box of "You Suck", shown while no screen is open, is owned (so it has no task bar button)
#   inuse     a roster another program holds open (E2E_HOLD_HELPER: that program); the box says so over
#             the menu, owned by it
#   readonly  the unpacked folder, which the game cannot write: the player's own roster is used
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

# How many warm pixels (the blowtorch's colours, which neither Wine's default program icon nor a
# caption has) the top left corner of window $1 holds, where Wine draws a captioned window's small icon.
caption_icon_warmth() {
    "$E2E_GRAB" save "$1" "$E2E_DIR/caption.png" 0 0 28 24 || e2e_fail "could not grab the caption's corner"
    "$E2E_GRAB" warm "$E2E_DIR/caption.png"
}

# A message box (titled $1) sits over its owner, the window titled $2.
check_box() {
    local owned
    owned=$("$E2E_WINE_RUN" "$E2E_WINSTYLE" owner "$1" 2>&1 </dev/null | tr -d '\r') || e2e_fail "winstyle: $owned"
    [[ $owned == "1 $2" ]] || e2e_fail "the box is not owned by \"$2\" (owned, owner: $owned)"
    e2e_log "the box: owned by \"$2\""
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
    # The Match entry's caption, black on yellow, smoothed at this scale too.
    "$E2E_GRAB" save "$menu" "$E2E_SCREENS/text-windows-120dpi-match.png" 45 38 70 22 ||
        e2e_fail "could not grab the caption"
    read -r _ levels _ < <("$E2E_GRAB" compare "$E2E_SCREENS/text-windows-120dpi-match.png" \
        "$E2E_SCREENS/text-windows-120dpi-match.png")
    e2e_log "the Match caption at 1.25: $levels grey levels"
    ((levels >= 8)) || e2e_fail "the text at 1.25 is not smoothed: $levels grey levels"
    e2e_click "$menu" 80 350 # Exit, at 1.25
    e2e_expect_exit 0 30
    exit 0
fi

# Sets or removes (-) a value of Wine's X11 driver in the prefix, for the programs started after it.
x11_driver() {
    local key='HKCU\Software\Wine\X11 Driver'
    if [[ $2 == - ]]; then
        "$E2E_WINE_RUN" reg delete "$key" /v "$1" /f </dev/null >/dev/null 2>&1 || true
    else
        "$E2E_WINE_RUN" reg add "$key" /v "$1" /d "$2" /f </dev/null >/dev/null 2>&1 || e2e_fail "could not set $1"
    fi
}

# Seconds since $1 (an EPOCHREALTIME), to the millisecond.
since() { awk -v now="$EPOCHREALTIME" -v start="$1" 'BEGIN { printf "%.3f", now - start }'; }
# at_least <a> <b>: a >= b, as decimals (no bc on a minimal system).
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# Crops text areas of the editor (window $1) into $2-<area>.png: the Style drop-down's text and the
# Save Wrestler button's, dark text on a light ground.
crop_text() {
    "$E2E_GRAB" save "$1" "$2-dropdown.png" 12 147 120 15 || e2e_fail "could not grab the drop-down's text"
    "$E2E_GRAB" save "$1" "$2-button.png" 131 330 82 13 || e2e_fail "could not grab the button's text"
}

case $E2E_CASE in
text)
    # The same editor drawn by the Linux build and by the Windows one, in the same X server, at 96 dpi.
    [[ -x ${E2E_LINUX_GAME:-} ]] || e2e_fail "no Linux game to compare with (E2E_LINUX_GAME)"
    e2e_start_xvfb
    E2E_GAME_DIR=$E2E_DIR/linux
    mkdir -p "$E2E_GAME_DIR"
    cp "$E2E_LINUX_GAME" "$E2E_GAME_DIR/skarnox"
    cp "$E2E_STARTER_ROSTER" "$E2E_GAME_DIR/wrs.dat"
    (
        cd /
        QT_QPA_PLATFORM=xcb exec "$E2E_GAME_DIR/skarnox" </dev/null >"$E2E_DIR/linux.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    menu=$(e2e_wait_window "$E2E_MENU" 30)
    editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
    crop_text "$editor" "$E2E_SCREENS/text-linux"
    kill "$E2E_GAME_PID"
    wait "$E2E_GAME_PID" || true
    E2E_GAME_PID=
    e2e_install_game
    e2e_start_game
    menu=$(e2e_wait_window "$E2E_MENU" 90)
    editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
    crop_text "$editor" "$E2E_SCREENS/text-windows"
    for area in dropdown button; do
        # levels <linux> <windows> difference <mean> ink <linux> <windows> spacing <percent>
        read -r _ linux windows _ difference _ ink_linux ink_windows _ spacing < <(
            "$E2E_GRAB" compare "$E2E_SCREENS/text-linux-$area.png" "$E2E_SCREENS/text-windows-$area.png")
        e2e_log "$area: grey levels $linux on Linux, $windows on Windows; ink $ink_linux and $ink_windows px wide;" \
            "pixels differ by $difference of 255, the columns' ink by $spacing %"
        # Smoothed as on Linux (text drawn unsmoothed has one or two levels), as wide, and close to it
        # pixel by pixel (Windows' own font engine: 92 and 118 apart, spacing 31 and 46 %).
        ((windows * 2 >= linux)) || e2e_fail "the $area's text is not smoothed: $windows grey levels, $linux on Linux"
        ((ink_windows - ink_linux <= 2 && ink_linux - ink_windows <= 2)) ||
            e2e_fail "the $area's text is $ink_windows px wide, $ink_linux px on Linux"
        ((difference <= 85 && spacing <= 40)) ||
            e2e_fail "the $area's text differs from Linux's by $difference (spacing $spacing %)"
    done
    menu=$(e2e_hand_over "$editor" 1920 5280 1335 255 "$E2E_MENU")
    e2e_menu_entry "$menu" Exit
    e2e_expect_exit 0 30
    exit 0
    ;;
deadtime)
    # Wine's X11 driver waits, after mapping and before unmapping a window that a window manager should
    # manage (the message box, with its caption), until the window manager has taken it: up to 2 s, and
    # Xvfb has no window manager. The Wine session therefore has Managed=N (scripts/wine-session.sh).
    # Here, first without that setting: a plain Qt program and a plain Windows one (no Qt) lose the 2 s
    # after their box as the game does, and a click made then is lost; then with it, the click is taken.
    [[ -n ${E2E_PLAINBOX:-} ]] || e2e_fail "no plain program (E2E_PLAINBOX)"
    e2e_start_xvfb
    restore_managed() {
        local status=$?
        x11_driver Managed N
        set +e
        (exit "$status")
        e2e_cleanup
    }
    trap restore_managed EXIT
    # Presses OK on the box titled $1, then sets AFTER to the seconds until the window titled $2 shows.
    ok_to() {
        local window start
        window=$(e2e_wait_window "$1" 90)
        e2e_focus "$window"
        start=$EPOCHREALTIME
        e2e_key Return
        e2e_wait_window "$2" 30 >/dev/null
        AFTER=$(since "$start")
    }
    shown() { [[ -n $(e2e_windows "$1") ]]; }
    end_program() {
        kill "$E2E_GAME_PID" 2>/dev/null || true
        wait "$E2E_GAME_PID" 2>/dev/null || true
        E2E_GAME_PID=
    }
    plain() { # <qt|win32>: sets AFTER to how long a plain program takes from OK to its next window
        bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" settle "$WINEPREFIX" || true
        (exec "$E2E_WINE_RUN" "$E2E_PLAINBOX" "$1" </dev/null >"$E2E_DIR/plain.log" 2>&1) &
        E2E_GAME_PID=$!
        if [[ $1 == qt ]]; then
            # A program without the game's icon: its box's caption shows none of the icon's colours, so
            # the inuse case's check of the game's icon tells the two apart.
            local warmth
            warmth=$(caption_icon_warmth "$(e2e_wait_window plain 90)")
            e2e_log "a plain Qt program's box: $warmth warm pixels in its caption's corner"
            ((warmth < 6)) || e2e_fail "a box without the game's icon has $warmth warm pixels in its caption's corner"
        fi
        ok_to plain after
        end_program
    }
    # The game: About, then "You Suck"; OK, and 0.1 s later a click where the menu's Editor entry comes.
    # Sets AFTER to the seconds from OK to the menu, CLICK to "taken" or "lost".
    you_suck_then_click() {
        e2e_install_game
        e2e_start_game
        local menu credits window start
        menu=$(e2e_wait_window "$E2E_MENU" 90)
        credits=$(e2e_menu_to "$menu" About "$E2E_CREDITS")
        e2e_click_control "$credits" 3120 4560 1335 375 # You Suck
        window=$(e2e_wait_window "$E2E_MESSAGE" 30)
        # No screen is open: the box's owner is a window of the game's that is never shown.
        check_box WinSkarnox 'WinSkarnox (no screen open)'
        e2e_focus "$window"
        start=$EPOCHREALTIME
        e2e_key Return
        sleep 0.1
        # The menu opens centred (481 x 335 at 271, 216); its Editor entry's middle, on the screen.
        xdotool mousemove $((271 + $(e2e_mid 240 1455))) $((216 + $(e2e_mid 1560 495))) click 1
        e2e_until 30 shown "$E2E_MENU|$E2E_EDITOR" || e2e_fail "no menu after OK"
        AFTER=$(since "$start")
        CLICK=lost
        e2e_until 3 shown "$E2E_EDITOR" && CLICK=taken
        end_program
    }

    x11_driver Managed -
    plain qt
    qt=$AFTER
    plain win32
    win32=$AFTER
    you_suck_then_click
    e2e_log "Wine managing the windows (its default): from OK to the next window a plain Qt program takes" \
        "$qt s, a plain Windows program $win32 s, the game $AFTER s; the click 0.1 s after OK is $CLICK"
    waited=0
    for taken in "$qt" "$win32" "$AFTER"; do
        at_least "$taken" 1.5 && waited=$((waited + 1))
    done
    if ((waited == 3)); then
        [[ $CLICK == lost ]] || e2e_fail "the click during Wine's wait was taken"
    elif ((waited == 0)); then
        # Wine 10 (Debian 13) waits for no window manager after a box: the setting is kept for the Wine
        # of Debian 12, and the click must be taken either way.
        e2e_log "this Wine does not wait after a box, with or without Managed=N"
        [[ $CLICK == taken ]] || e2e_fail "the click 0.1 s after OK was lost, though Wine did not wait"
    else
        e2e_fail "Wine waited after $waited of the three boxes ($qt, $win32, $AFTER s): see scripts/wine-session.sh"
    fi

    x11_driver Managed N
    you_suck_then_click
    e2e_log "with Managed=N: from OK to the menu $AFTER s; the click 0.1 s after OK is $CLICK"
    [[ $CLICK == taken ]] || e2e_fail "the click 0.1 s after OK was lost"
    at_least "$AFTER" 0.5 && e2e_fail "the menu came $AFTER s after OK"
    exit 0
    ;;
inuse)
    # The roster held open, unshared, by another program: Match says so in a box of a reasonable width
    # (the words are checked by tests/roster/heldroster_test.cpp); once it lets go, Match opens the setup.
    [[ -n ${E2E_HOLD_HELPER:-} ]] || e2e_fail "no program to hold the roster (E2E_HOLD_HELPER)"
    e2e_start_xvfb
    e2e_install_game
    coproc HOLD { exec "$E2E_WINE_RUN" "$E2E_HOLD_HELPER" "$E2E_GAME_DIR/wrs.dat" unshared 2>/dev/null; }
    read -r -t 60 held <&"${HOLD[0]}" || true
    [[ ${held%$'\r'} == held ]] || e2e_fail "the other program does not hold the roster"
    e2e_start_game
    menu=$(e2e_wait_window "$E2E_MENU" 90)
    e2e_menu_entry "$menu" Match
    box=$(e2e_wait_window "$E2E_MESSAGE" 30)
    check_box WinSkarnox 'WinSkarnox: Gorvisk Edition - v0.666'
    # The game's icon in its caption (Wine draws the small icon of the box's class, which Qt loads from
    # the exe's IDI_ICON1); the plain Qt program's box in the case deadtime shows Wine's default instead.
    warmth=$(caption_icon_warmth "$box")
    e2e_log "the box's caption icon: $warmth warm pixels"
    ((warmth >= 6)) || e2e_fail "the box does not show the game's icon in its caption ($warmth warm pixels)"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    e2e_shot "$box" windows-roster-in-use-message
    e2e_log "the box: ${WIDTH}x$HEIGHT"
    ((WIDTH >= 300 && WIDTH <= 560)) || e2e_fail "the box is $WIDTH px wide"
    e2e_dismiss "$box"
    eval "exec ${HOLD[1]}>&-" # the other program lets go
    wait "$HOLD_PID" 2>/dev/null || true
    menu=$(e2e_wait_window "$E2E_MENU" 30)
    e2e_menu_entry "$menu" Match
    e2e_wait_window "$E2E_SETUP" 30 >/dev/null
    e2e_log "once the other program let go, Match opens the setup"
    exit 0
    ;;
readonly)
    # The unpacked zip in a folder the game cannot write: it plays with the player's own roster,
    # %LOCALAPPDATA%\Skarnox\wrs.dat, started as a copy of the folder's starter roster, and leaves the folder
    # as it was. Run as root, the game and its Wine server get no privileges, so the folder's permissions
    # hold for them; the Wine session is then left ended.
    [[ -d $E2E_GAME_BINARY ]] || e2e_fail "the case readonly needs the unpacked folder"
    e2e_start_xvfb
    setxkbmap -display "$DISPLAY" fr || e2e_fail "could not set the French keyboard layout"
    E2E_GAME_DIR=$E2E_DIR/game
    cp -r "$E2E_GAME_BINARY" "$E2E_GAME_DIR"
    chmod -R a-w "$E2E_GAME_DIR"
    listing_before=$(cd "$E2E_GAME_DIR" && find . -printf '%p %s\n' | sort)
    own=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Skarnox
    rm -rf "$own"
    unprivileged=()
    if [[ $(id -u) -eq 0 ]]; then
        # Wine's server opens the files for its programs: the session's, started with root's privileges,
        # is ended, so that the game starts one of its own without them.
        unprivileged=(setpriv --inh-caps=-all --bounding-set=-all --)
        bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" stop "$WINEPREFIX"
        timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
    else
        bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" settle "$WINEPREFIX" || true
    fi
    (
        cd /
        exec "${unprivileged[@]}" "$E2E_WINE_RUN" "$E2E_GAME_DIR/skarnox.exe" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    menu=$(e2e_wait_window "$E2E_MENU" 90)
    [[ -f $own/wrs.dat ]] || e2e_fail "no roster at %LOCALAPPDATA%\Skarnox\wrs.dat ($own)"
    cmp -s "$own/wrs.dat" "$E2E_GAME_DIR/wrs-starter.dat" ||
        e2e_fail "the player's roster does not begin as the folder's starter roster"
    e2e_log "the player's roster %LOCALAPPDATA%\Skarnox\wrs.dat: a copy of the starter ($(stat -c %s "$own/wrs.dat") bytes)"
    editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
    e2e_click_control "$editor" 120 360 3135 285
    e2e_type 'Ré Readonly'
    e2e_click_control "$editor" 1920 4920 1335 255 # Save Wrestler
    expected=$E2E_DIR/expected.dat
    {
        cat "$E2E_GAME_DIR/wrs-starter.dat"
        printf '%s\r\n' 'R'$'\xe9'' Readonly' '' '' '' 0 0 '' 0 0 ''
    } >"$expected"
    e2e_expect_roster "$expected" "$own/wrs.dat" "the player's roster does not hold the folder's and the saved record"
    menu=$(e2e_hand_over "$editor" 1920 5280 1335 255 "$E2E_MENU")
    e2e_menu_entry "$menu" Exit
    e2e_expect_exit 0 30
    [[ $(cd "$E2E_GAME_DIR" && find . -printf '%p %s\n' | sort) == "$listing_before" ]] ||
        e2e_fail "the game changed its read-only folder"
    e2e_log "saved into the player's roster; the folder is as it was"
    chmod -R u+w "$E2E_GAME_DIR"
    rm -rf "$own"
    exit 0
    ;;
esac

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
    cat "$E2E_STARTER_ROSTER" # beside skarnox.exe, or made from the folder's wrs-starter.dat
    printf '%s\r\n' 'R'$'\xe9'' Windows' 'RW' '' '' 0 0 'Wine Press' 0 0 ''
} >"$expected"
e2e_expect_roster "$expected" "$ROSTER" "the roster does not hold exactly what it held before and the saved record"
e2e_log "roster: $(stat -c %s "$ROSTER") bytes, the saved record last"
if [[ -d $E2E_GAME_BINARY ]]; then
    cmp -s "$E2E_STARTER_ROSTER" "$E2E_GAME_DIR/wrs-starter.dat" || e2e_fail "the starter roster was changed"
fi

e2e_click_control "$editor" 1920 5280 1335 255 # Back
e2e_wait_gone "$editor"
menu=$(e2e_wait_window "$E2E_MENU" 30)
e2e_menu_entry "$menu" Exit
e2e_expect_exit 0 30
