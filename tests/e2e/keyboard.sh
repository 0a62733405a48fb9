#!/usr/bin/env bash
# The keyboard alone, with no window manager: the menu's entries take the focus (Match first) and show
# a focus mark only once a key is pressed; Enter opens an entry; after a message box has gone, the
# screen beneath takes the keys again by itself ("no wrestlers" on the menu, "Not yet done" in the
# match, where Escape then leaves); "You Suck" leads back to the menu, and Exit ends the game.
source "$(dirname "$0")/lib.sh"

# The menu's click areas (twips 240, 360 + 1200 * row, 1455 x 495): the focus ring is black, white,
# white just outside the area's edge. Pixels of its white just above row $2, which the ovals do not reach.
mark_pixels() { # <window> <row>
    local top=$(((360 + 1200 * $2) / 15 - 2)) x
    for x in 20 22 24 26 28 30; do
        e2e_pixel "$1" "$x" "$top"
    done
}
marked() { # <window> <row>: some pixel of the ring's line is white
    local pixels
    pixels=$(mark_pixels "$1" "$2") && grep -qx '255 255 255' <<<"$pixels"
}
expect_mark() { # <window> <row> <yes|no>
    if [[ $3 == yes ]]; then
        e2e_until 5 marked "$1" "$2" || e2e_fail "no focus mark on menu row $2: $(mark_pixels "$1" "$2" | tr '\n' ' ')"
    elif marked "$1" "$2"; then
        e2e_fail "a focus mark on menu row $2 before any key: $(mark_pixels "$1" "$2" | tr '\n' ' ')"
    fi
}
# Presses keys in whatever window has the input focus, without giving it: what reaches the game
# depends on the game alone.
keys() { xdotool key --delay 60 "$@"; }
# Waits until window $1 holds the X input focus, as the game gives it to each new screen (and to the
# screen beneath a message box once the box has gone).
has_keys() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
takes_keys() { # <window> <name>
    e2e_until 10 has_keys "$1" || e2e_fail "$2 does not get the keyboard (focus on $(xdotool getwindowfocus getwindowname 2>&1))"
}

e2e_start_xvfb
e2e_install_game none
e2e_start_game

# --- the menu: no mark before a key; Enter on Match says there is no one to fight ---
menu=$(e2e_wait_window "$E2E_MENU")
takes_keys "$menu" "the menu"
sleep 0.5 # the first paint
expect_mark "$menu" 0 no
e2e_shot "$menu" keyboard-mains
keys Return
box=$(e2e_wait_window "$E2E_MESSAGE")
e2e_dismiss "$box"
takes_keys "$menu" "the menu after the message box"
# The menu has the keys again, with the focus on Editor, where the message sends the player; since a
# key was pressed, it shows its mark. Shift+Tab and Tab move it; Enter opens Editor.
expect_mark "$menu" 1 yes
expect_mark "$menu" 0 no
keys shift+Tab
expect_mark "$menu" 0 yes
keys Tab
expect_mark "$menu" 1 yes
expect_mark "$menu" 0 no
e2e_shot "$menu" keyboard-mains-editor-focused
keys Return
e2e_wait_gone "$menu"
editor=$(e2e_wait_window "$E2E_EDITOR")
takes_keys "$editor" "the editor"
e2e_log "after the message box the menu took the keys again"

# --- the editor: a wrestler typed and saved by keyboard (Space on Save Wrestler), so that a match
# can start; its finisher is not the empty move, so "Do it!" with none chosen says "Not yet done" ---
xdotool type --delay 20 -- 'Keys Only'
keys Tab Tab Tab Tab Tab Tab # past the abbreviation, weight, height, category and style
xdotool type --delay 20 -- 'Enter Slam'
keys Tab Tab Tab # past the finisher type and the manager style, to Save Wrestler
xdotool type --delay 20 -- ' '
expected=$E2E_DIR/expected.dat
printf '%s\r\n' 'Keys Only' '' '' '' 0 0 'Enter Slam' 0 0 '' >"$expected"
e2e_expect_roster "$expected" "$E2E_GAME_DIR/wrs.dat" "Space on Save Wrestler did not save the typed wrestler"
keys Tab Return # Back
e2e_wait_gone "$editor"
menu=$(e2e_wait_window "$E2E_MENU")
takes_keys "$menu" "the menu"

# --- the match: "Not yet done", then Escape leaves it for the menu ---
keys Return
setup=$(e2e_wait_window "$E2E_SETUP")
takes_keys "$setup" "the setup screen"
keys Tab Tab Tab Tab Return # OK
e2e_wait_gone "$setup"
fight=$(e2e_wait_window "$E2E_FIGHT")
takes_keys "$fight" "the match"
keys Tab Return # "Do it!" with no move chosen
box=$(e2e_wait_window "$E2E_MESSAGE")
e2e_dismiss "$box"
takes_keys "$fight" "the match after the message box"
keys Escape
e2e_wait_gone "$fight"
menu=$(e2e_wait_window "$E2E_MENU")
takes_keys "$menu" "the menu"
e2e_log "after the message box the match took Escape"

# --- the credits, "You Suck", then Exit ---
keys Down Down Return
credits=$(e2e_wait_window "$E2E_CREDITS")
takes_keys "$credits" "the credits"
keys Tab Return
box=$(e2e_wait_window "$E2E_MESSAGE")
e2e_dismiss "$box"
menu=$(e2e_wait_window "$E2E_MENU")
takes_keys "$menu" "the menu"
keys Up Return
e2e_expect_exit 0
e2e_log "keyboard passed"
