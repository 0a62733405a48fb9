#!/usr/bin/env bash
# A player's first session, through the real screens: read the credits (and be insulted), create two
# wrestlers in the editor, fight one turn of a match, leave it and quit. Guards that every screen
# opens at its size, centred, that Save appends exactly the typed records to the untouched starter
# roster, that a move writes commentary, and that Exit ends the game with status 0.
source "$(dirname "$0")/lib.sh"

# Window titles (never shown, as the windows have no title bar) and logical sizes (twips / 15).
MENU='WinSkarnox: Gorvisk Edition - v0\.666'
SETUP='Match'
FIGHT='Exploding Barbed Wire Ladder Deathmatch'
EDITOR='Wrestler Editor'
CREDITS='Form1'
MESSAGE='WinSkarnox'

# Clicks the middle of a control given in twips as left, top, width, height.
click_control() { e2e_click "$1" "$(e2e_mid "$2" "$4")" "$(e2e_mid "$3" "$5")"; }

# Opens the drop-down at twips $2..$5 of window $1 by clicking it, works its pop-up list with the
# given xdotool command (key or type), confirms with Return, and waits for the pop-up (one more
# window of the game) to come and go.
drop_down() {
    local before
    before=$(e2e_window_count)
    click_control "$1" "$2" "$3" "$4" "$5"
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

colour_is() { # <window> <x> <y> <name> <r g b wanted>, each channel within 40
    local rgb
    rgb=$(e2e_pixel "$1" "$2" "$3") || e2e_fail "cannot read pixel $2,$3"
    read -r r g b <<<"$rgb"
    local want=($5)
    ((${r} - ${want[0]} <= 40 && ${want[0]} - ${r} <= 40 && ${g} - ${want[1]} <= 40 && ${want[1]} - ${g} <= 40 &&
        ${b} - ${want[2]} <= 40 && ${want[2]} - ${b} <= 40)) || return 1
}
expect_colour() {
    e2e_until 5 colour_is "$@" || e2e_fail "pixel $2,$3 should be $4 ($5), is $(e2e_pixel "$1" "$2" "$3")"
}

dismiss_message() {
    local box
    box=$(e2e_wait_window "$MESSAGE")
    e2e_focus "$box"
    e2e_key Return
    e2e_wait_gone "$box"
}

e2e_start_xvfb
e2e_install_game starter
ROSTER=$E2E_GAME_DIR/wrs.dat
e2e_start_game

# --- the menu: size, hover colours of the Match oval, a picture of it ---
menu=$(e2e_wait_window "$MENU")
e2e_check_screen "$menu" Mains 481 335
e2e_shot "$menu" mains
# A point on the Match oval below its caption, and one on the picture beside the entries.
xdotool mousemove --window "$menu" --sync 64 40
expect_colour "$menu" 64 53 red "255 0 0"
e2e_shot "$menu" mains-hover-match
xdotool mousemove --window "$menu" --sync 200 150
expect_colour "$menu" 64 53 yellow "255 255 0"

# --- About, then "You Suck": the credits close before the message, the menu comes after OK ---
click_control "$menu" 240 2760 1455 495
e2e_wait_gone "$menu"
credits=$(e2e_wait_window "$CREDITS")
e2e_check_screen "$credits" about 305 334
e2e_shot "$credits" about
click_control "$credits" 3120 4560 1335 375
e2e_wait_gone "$credits"
box=$(e2e_wait_window "$MESSAGE")
[[ -z $(e2e_windows "$MENU|$CREDITS") ]] || e2e_fail "a screen is open while the You Suck message is up"
e2e_shot "$box" about-you-suck-message
e2e_focus "$box"
e2e_key Return
e2e_wait_gone "$box"
menu=$(e2e_wait_window "$MENU")

# --- the editor: two wrestlers typed and picked, then Back ---
click_control "$menu" 240 1560 1455 495
e2e_wait_gone "$menu"
editor=$(e2e_wait_window "$EDITOR")
e2e_check_screen "$editor" wedit 227 375
e2e_shot "$editor" wedit
cmp -s "$E2E_STARTER_ROSTER" "$ROSTER" || e2e_fail "opening the editor changed the roster"

type_into() { # <twips left top width height> <text>
    click_control "$editor" "$1" "$2" "$3" "$4"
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
save_wrestler() { click_control "$editor" 1920 4920 1335 255; }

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
    echo "--- expected tail ---" >&2
    tail -c 200 "$expected" | od -c >&2
    echo "--- roster tail ---" >&2
    tail -c 200 "$ROSTER" | od -c >&2
    e2e_fail "the roster is not the starter roster followed by the two saved records"
}
e2e_log "roster: the starter's $(stat -c %s "$E2E_STARTER_ROSTER") bytes, then the two records"
e2e_shot "$editor" wedit-after-save

click_control "$editor" 1920 5280 1335 255
e2e_wait_gone "$editor"
menu=$(e2e_wait_window "$MENU")

# --- the setup screen and one turn of a match ---
click_control "$menu" 240 360 1455 495
e2e_wait_gone "$menu"
setup=$(e2e_wait_window "$SETUP")
e2e_check_screen "$setup" Match 377 257
# The lists are sorted, so pick the two new wrestlers by typing: the player is the one whose name
# is markup, the computer the one without a manager.
pick_named "$setup" 240 360 2415 315 '<b>Rex'
pick_named "$setup" 240 1080 2415 315 'Zed'
e2e_shot "$setup" match
click_control "$setup" 4560 3480 855 255
e2e_wait_gone "$setup"
fight=$(e2e_wait_window "$FIGHT")
e2e_check_screen "$fight" hardcore 493 352
# The blowtorch icon reaches the window system with at least its 32 x 32 and 16 x 16 images.
icons=$(xprop -id "$fight" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ $icons == *"Icon (32 x 32)"* && $icons == *"Icon (16 x 16)"* ]] ||
    e2e_fail "hardcore lacks its 32 x 32 and 16 x 16 window icons (has: ${icons:-none})"
e2e_log "hardcore icons: $icons"
e2e_shot "$fight" hardcore-start

# Panel children lie inside the panel at 120, 120. A list's first row is a few pixels below its top.
panel_x=120 panel_y=120
first_row() { # <twips left top width> of a list inside the panel
    e2e_click "$fight" "$(e2e_mid $((panel_x + $1)) "$3")" $(((panel_y + $2) / 15 + 9))
}
first_row 120 480 2295  # "Strike"
first_row 120 1800 2295 # "Slap"
log_part=(184 8 305 313) # the commentary log, text1 at 2760, 120, 4575 x 4695
"$E2E_GRAB" save "$fight" "$E2E_DIR/log-before.png" "${log_part[@]}"
e2e_shot "$fight" hardcore-slap-chosen
click_control "$fight" $((panel_x + 120)) $((panel_y + 4200)) 2295 375 # "Do it!"
log_changed() {
    "$E2E_GRAB" save "$fight" "$E2E_DIR/log-after.png" "${log_part[@]}" &&
        ! cmp -s "$E2E_DIR/log-before.png" "$E2E_DIR/log-after.png"
}
e2e_until 5 log_changed || e2e_fail "\"Do it!\" with Slap wrote nothing into the log"
[[ -z $(e2e_windows "$MESSAGE") ]] || e2e_fail "Slap answered with a message box"
e2e_shot "$fight" hardcore

# "<-Leave Game" at 5760, 4920, 1530 x 240.
click_control "$fight" 5760 4920 1530 240
e2e_wait_gone "$fight"
menu=$(e2e_wait_window "$MENU")
expect_colour "$menu" 64 53 yellow "255 255 0"
cmp -s "$expected" "$ROSTER" || e2e_fail "the match changed the roster"

# --- Exit ends the game at once, with status 0 ---
click_control "$menu" 240 3960 1455 495
e2e_expect_exit 0
e2e_log "journey passed"
