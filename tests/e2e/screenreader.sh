#!/usr/bin/env bash
# The game as a screen reader reads it, through AT-SPI on a private session bus: the labels of all five
# screens carry the texts the player sees, and each new hint of the editor is announced.
source "$(dirname "$0")/lib.sh"

# Debian's own Python, which has python3-pyatspi (another python3 may come first on the PATH).
PYTHON=/usr/bin/python3
if ! "$PYTHON" -c 'import pyatspi' 2>/dev/null || ! command -v /usr/libexec/at-spi-bus-launcher >/dev/null; then
    echo "e2e: python3-pyatspi or at-spi2-core is not installed (bash scripts/deps.sh test installs them)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi
reader() { "$PYTHON" "$(dirname "$0")/screenreader.py" "$@"; }

e2e_start_xvfb
e2e_start_session_bus
e2e_install_game starter
# Qt serves the accessibility tree whenever the accessibility bus is up, whether or not the desktop
# says a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_game

menu=$(e2e_wait_window "$E2E_MENU")
# The entries' captions are read as the entries they are painted on, once.
reader labels "$E2E_GAME_PID" 'WinSkarnox: Gorvisk Edition - v0.666' \
    WIN SKARNOX 'Gorvisk Edition' 'Created by: Skarn Gorvisk' ||
    e2e_fail "the menu does not read as shown"
reader buttons "$E2E_GAME_PID" 'WinSkarnox: Gorvisk Edition - v0.666' Match Editor About Exit ||
    e2e_fail "the menu's entries do not read as shown"

credits=$(e2e_menu_to "$menu" About "$E2E_CREDITS")
reader labels "$E2E_GAME_PID" 'About Skarnox' WIN SKARNOX 'Gorvisk Edition' Programmer: '"Gorvisk" Skarn Gorvisk' \
    Compiler/Tester: '"Torchy" Milo Brannock' 'Thanks to:' \
    'The Beta Testers (full list soon), Rusty Vell, Dana Okoro, the Ladder Crew, everyone on #skarnox, my family, friends, myself and you!' \
    'In Memory of:' 'Old Jonas Hale and Big Marta Rusk' HomePage: 'http://skarnox.example.org/' \
    'gorvisk@skarnox.example.org' ||
    e2e_fail "the credits do not read as shown"
menu=$(e2e_hand_over "$credits" 1680 4560 1335 375 "$E2E_MENU") # You RULE!

setup=$(e2e_menu_to "$menu" Match "$E2E_SETUP")
reader labels "$E2E_GAME_PID" Match Player: CPU: Match: Gimmick: \
    'Whatever you choose here will  take you to the exploding barbed wire ladder match in this version' ||
    e2e_fail "the setup screen does not read as shown"
fight=$(e2e_hand_over "$setup" 4560 3480 855 255 "$E2E_FIGHT") # OK
reader labels "$E2E_GAME_PID" 'Exploding Barbed Wire Ladder Deathmatch' Action: Move: On: ||
    e2e_fail "the match screen does not read as shown"
menu=$(e2e_hand_over "$fight" 5760 4920 1530 240 "$E2E_MENU") # "<-Leave Game"

editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
e2e_focus "$editor" # the name box has the focus, and its hint is shown
first_hint='Example: Vance Morrow, don'"'"'t use "" please'
reader labels "$E2E_GAME_PID" 'Wrestler Editor' 'Wrestler name:' 'Wrestler Abbreviation:' Weight: Height: \
    Category: Style: 'Finisher name:' 'Finisher type:' 'Mananger Style:' 'Mananger Name:' "$first_hint" ||
    e2e_fail "the editor does not read as shown"

# A click into the weight box (Text3 at 120, 1560, 615 x 285) shows its hint, and the reader hears it;
# so does a click into the height box (Text4 at 960, 1560), whose hint has two double quotes. The name
# box (Text1 at 120, 360, 3135 x 285) is where the reader clicks away to try again.
away=("$(e2e_mid 120 3135)" "$(e2e_mid 360 285)")
reader announced "$E2E_GAME_PID" 'Example: 320' "$editor" "$(e2e_mid 120 615)" "$(e2e_mid 1560 285)" "${away[@]}" ||
    e2e_fail "the weight box's hint was not announced"
e2e_shot "$editor" wedit-weight-hint
reader announced "$E2E_GAME_PID" 'Example: 6'"'"'1 (no "")' "$editor" "$(e2e_mid 960 615)" "$(e2e_mid 1560 285)" \
    "${away[@]}" || e2e_fail "the height box's hint was not announced"
e2e_log "screen reader passed"
