#!/usr/bin/env bash
# On a display smaller than a screen, the screen keeps its top-left corner on the display: a side that
# does not fit starts at the display's edge, a side that fits stays centred. The display here is
# 640 x 300: the menu (481 x 335) and the editor (227 x 375) are too tall for it, not too wide.
source "$(dirname "$0")/lib.sh"

expect_at() { # <window> <name> <x> <y>
    local WIDTH HEIGHT X Y SCREEN WINDOW # set by getwindowgeometry --shell
    eval "$(xdotool getwindowgeometry --shell "$1")"
    ((X == $3 && Y == $4)) || e2e_fail "$2 (${WIDTH}x${HEIGHT}) is at $X,$Y, expected $3,$4"
    e2e_log "$2 (${WIDTH}x${HEIGHT}) at $X,$Y"
}

e2e_start_xvfb 640x300
e2e_install_game starter
e2e_start_game

menu=$(e2e_wait_window "$E2E_MENU")
expect_at "$menu" Mains $(((640 - 481) / 2)) 0
e2e_shot "$menu" small-display-mains
editor=$(e2e_menu_to "$menu" Editor "$E2E_EDITOR")
expect_at "$editor" wedit $(((640 - 227) / 2)) 0
e2e_log "small display passed"
