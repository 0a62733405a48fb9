#!/usr/bin/env bash
# A player's first session, through the real screens: read the credits (and be insulted), create two
# wrestlers in the editor, fight one turn of a match, leave it and quit. Guards that every screen
# opens at its size, centred, fixed, frameless and off the task bar; that Save appends exactly the
# typed records to the untouched starter roster; that a move writes commentary; and that Exit ends
# the game with status 0.
source "$(dirname "$0")/lib.sh"

# Opens the drop-down at twips $2..$5 of window $1 by clicking it, works its pop-up list with the
# given xdotool command (key or type), confirms with Return, and waits for the pop-up (one more
# window of the game) to come and go.
drop_down() {
    local before
    before=$(e2e_window_count)
    e2e_click_control "$1" "$2" "$3" "$4" "$5"
    e2e_until 5 e2e_window_count_is -gt "$before" || e2e_fail "the drop-down at $2, $3 did not open"
    xdotool "${@:6}"
    e2e_key Return
    e2e_until 5 e2e_window_count_is -eq "$before" || e2e_fail "the drop-down at $2, $3 did not close"
}
# Picks item $6 (counting from 0) of a drop-down.
pick_item() {
    local keys=(Home) i
    for ((i = 0; i < $6; i++)); do keys+=(Down); done
    drop_down "$1" "$2" "$3" "$4" "$5" key --delay 40 "${keys[@]}"
}
# Picks the first item of a drop-down that starts with the typed text.
pick_named() { drop_down "$1" "$2" "$3" "$4" "$5" type --delay 20 -- "$6"; }

# True when pixel x, y of window $1 is within 40 of the colour "r g b" in $4 on every channel.
colour_near() {
    local got want
    read -ra got <<<"$(e2e_pixel "$1" "$2" "$3")" || return 1
    read -ra want <<<"$4"
    local c
    for c in 0 1 2; do
        ((got[c] - want[c] <= 40 && want[c] - got[c] <= 40)) || return 1
    done
}
expect_colour() { # <window> <x> <y> <name> <r g b>
    e2e_until 5 colour_near "$1" "$2" "$3" "$5" ||
        e2e_fail "pixel $2,$3 should be $4 ($5), is $(e2e_pixel "$1" "$2" "$3")"
}
# A point on the Match oval below its caption.
OVAL_X=64 OVAL_Y=53

e2e_start_xvfb
e2e_install_game starter
ROSTER=$E2E_GAME_DIR/wrs.dat
e2e_start_game

# --- the menu: its size, the hover colour of the Match oval ---
menu=$(e2e_wait_window "$E2E_MENU")
e2e_check_screen "$menu" Mains 481 335
e2e_shot "$menu" mains
xdotool mousemove --window "$menu" 64 40 # on the Match entry
expect_colour "$menu" $OVAL_X $OVAL_Y red "255 0 0"
e2e_shot "$menu" mains-hover-match
xdotool mousemove --window "$menu" 200 150 # on the picture beside the entries
expect_colour "$menu" $OVAL_X $OVAL_Y yellow "255 255 0"

# --- About, then "You Suck": the credits close before the message, the menu comes after OK ---
credits=$(e2e_menu_to "$menu" About "$E2E_CREDITS")
e2e_check_screen "$credits" about 305 334
e2e_shot "$credits" about
box=$(e2e_hand_over "$credits" 3120 4560 1335 375 "$E2E_MESSAGE")
[[ -z $(e2e_windows "$E2E_MENU|$E2E_CREDITS") ]] || e2e_fail "a screen is open while the You Suck message is up"
e2e_shot "$box" about-you-suck-message
e2e_dismiss "$box"
menu=$(e2e_wait_window "$E2E_MENU")

# --- the editor: two wrestlers typed and picked, then Back ---
editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
e2e_check_screen "$editor" wedit 227 375
e2e_shot "$editor" wedit

type_into() { # <twips left top width height> <text>
    e2e_click_control "$editor" "$1" "$2" "$3" "$4"
    e2e_type "$5"
}
fill_wrestler() { # name abbreviation weight height category style finisher type manager-style manager
    type_into 120 360 3135 285 "$1"
    type_into 120 960 3135 285 "$2"
    type_into 120 1560 615 285 "$3"
    type_into 960 1560 615 285 "$4"
    pick_item "$editor" 1800 1560 1455 315 "$5"
    pick_item "$editor" 120 2160 3135 315 "$6"
    type_into 120 2760 3135 285 "$7"
    pick_item "$editor" 120 3360 3135 315 "$8"
    # The manager-name box takes typing only while a manager style other than "None" is chosen.
    pick_item "$editor" 120 3960 3135 315 3
    type_into 120 4560 3135 285 "${10}"
    pick_item "$editor" 120 3960 3135 315 "$9"
}
save_wrestler() { e2e_click_control "$editor" 1920 4920 1335 255; }

# Markup, quotes and a Windows-1252 letter are stored as typed; the file holds é as the byte E9.
fill_wrestler '<b>Rex</b> Ré' 'Rex' '320' "6'1" 4 5 'The "Rex" Driver' 4 2 'Ravella'
e2e_shot "$editor" wedit-first-wrestler
save_wrestler
# The second keeps the style drop-down where the first left it (Harcore), and is saved with its
# manager style back on "None", which keeps the typed manager name.
fill_wrestler 'Zed Vortex' 'ZV' '250' "5'11" 1 5 'Vortex Lock' 1 0 'Mo'
e2e_shot "$editor" wedit-second-wrestler
save_wrestler

expected=$E2E_DIR/expected.dat
{
    cat "$E2E_STARTER_ROSTER"
    printf '%s\r\n' '<b>Rex</b> R'$'\xe9' 'Rex' '320' "6'1" 4 5 'The "Rex" Driver' 4 2 'Ravella'
    printf '%s\r\n' 'Zed Vortex' 'ZV' '250' "5'11" 1 5 'Vortex Lock' 1 0 'Mo'
} >"$expected"
e2e_until 5 cmp -s "$expected" "$ROSTER" || {
    echo "--- expected end of the roster ---" >&2
    tail -c 160 "$expected" | od -c >&2
    echo "--- its end as saved ---" >&2
    tail -c 160 "$ROSTER" | od -c >&2
    e2e_fail "the roster is not the starter roster followed by the two saved records"
}
e2e_log "roster: the starter's $(stat -c %s "$E2E_STARTER_ROSTER") bytes, then the two records"
e2e_shot "$editor" wedit-after-save
menu=$(e2e_hand_over "$editor" 1920 5280 1335 255 "$E2E_MENU") # Back

# --- the setup screen and one turn of a match ---
setup=$(e2e_menu_to "$menu" Match "$E2E_SETUP")
e2e_check_screen "$setup" Match 377 257
# The lists are sorted, so pick the two new wrestlers by typing: the player is the one whose name
# is markup, the computer the one without a manager.
pick_named "$setup" 240 360 2415 315 '<b>Rex'
pick_named "$setup" 240 1080 2415 315 'Zed'
e2e_shot "$setup" match
fight=$(e2e_hand_over "$setup" 4560 3480 855 255 "$E2E_FIGHT") # OK
e2e_check_screen "$fight" hardcore 493 352
# The blowtorch icon reaches the window system with at least its 32 x 32 and 16 x 16 images.
icons=$(xprop -id "$fight" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ $icons == *"Icon (32 x 32)"* && $icons == *"Icon (16 x 16)"* ]] ||
    e2e_fail "hardcore lacks its 32 x 32 and 16 x 16 window icons (has: ${icons:-none})"
e2e_log "hardcore icons: $icons"
e2e_shot "$fight" hardcore-start

# The action panel's children lie inside the panel at 120, 120; a list's first row is a few pixels
# below the list's top.
first_row() { # <twips left top width> of a list inside the panel, [2 for a double-click]
    e2e_click "$fight" "$(e2e_mid $((120 + $1)) "$3")" $(((120 + $2) / 15 + 9)) "${4:-1}"
}
do_it() { e2e_click_control "$fight" 240 4320 2295 375; }
log_part=(184 8 305 313) # the commentary log, text1 at 2760, 120, 4575 x 4695
bars_part=(184 321 305 7) # both health bars (at 4800, 135 high), less the row that the log overlaps
save_log() { "$E2E_GRAB" save "$fight" "$E2E_DIR/log-$1.png" "${log_part[@]}"; }
log_changed() { save_log after && ! cmp -s "$E2E_DIR/log-before.png" "$E2E_DIR/log-after.png"; }

# "Do it!" before any move is chosen: the player's finisher is not the empty move, so "Not yet done".
do_it
box=$(e2e_wait_window "$E2E_MESSAGE")
e2e_shot "$box" hardcore-not-yet-done
e2e_dismiss "$box"
e2e_wait_window "$E2E_FIGHT" >/dev/null

first_row 120 480 2295  # "Strike"
first_row 120 1800 2295 # "Slap"
save_log before
e2e_shot "$fight" hardcore-slap-chosen
do_it
e2e_until 5 log_changed || e2e_fail "\"Do it!\" with Slap wrote nothing into the log"
[[ -z $(e2e_windows "$E2E_MESSAGE") ]] || e2e_fail "Slap answered with a message box"
e2e_shot "$fight" hardcore
# The move list keeps Slap for the next turn; a double-click on it performs it again.
save_log before
first_row 120 1800 2295 2
e2e_until 5 log_changed || e2e_fail "a double-click on Slap wrote nothing into the log"
# Each Slap lowers one health, unless dodged (equal rolls, 1 in 8): within ten, a bar must shorten.
# "Do it!" does the further turns, as its click once left the bars unpainted.
bars_moved() {
    "$E2E_GRAB" save "$fight" "$E2E_DIR/bars-now.png" "${bars_part[@]}" &&
        ! cmp -s "$E2E_DIR/bars-start.png" "$E2E_DIR/bars-now.png"
}
"$E2E_GRAB" save "$fight" "$E2E_DIR/bars-start.png" "${bars_part[@]}"
turns=2
until ((turns > 2)) && bars_moved; do
    ((turns < 10)) || e2e_fail "after $((turns - 2)) more Slaps by \"Do it!\" neither health bar has moved"
    save_log before
    do_it
    e2e_until 5 log_changed || e2e_fail "\"Do it!\" with Slap wrote nothing into the log"
    turns=$((turns + 1))
done
e2e_log "the health bars moved within $((turns - 2)) more Slaps"
e2e_shot "$fight" hardcore-second-slap

# The rule along the bottom is pure red, one pixel row (at 5160 twips) on the picture.
[[ $(e2e_pixel "$fight" 150 344) == "255 0 0" ]] || e2e_fail "the rule is $(e2e_pixel "$fight" 150 344), not pure red"
for row in 343 345; do
    [[ $(e2e_pixel "$fight" 150 $row) != "255 0 0" ]] || e2e_fail "the rule is more than one pixel row high"
done
# "<-Leave Game" (5760, 4920, 1530 x 240) clicked at the right-hand end of its box, past its text.
e2e_click "$fight" $(((5760 + 1530) / 15 - 2)) "$(e2e_mid 4920 240)"
e2e_wait_gone "$fight"
menu=$(e2e_wait_window "$E2E_MENU")
expect_colour "$menu" $OVAL_X $OVAL_Y yellow "255 255 0"
cmp -s "$expected" "$ROSTER" || e2e_fail "the match changed the roster"

# --- Exit ends the game at once, with status 0 ---
e2e_menu_entry "$menu" Exit
e2e_expect_exit 0
e2e_log "journey passed"
