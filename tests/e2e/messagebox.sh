#!/usr/bin/env bash
# A message box on the menu's first visit after a fresh start ("Match" with no roster yet), with a
# window manager (openbox) or with none: it opens centred over the menu, titled "WinSkarnox" and wide
# enough for that whole title beside a title bar's buttons. Three fresh starts, as the window manager's
# timing differs from start to start.
#   usage: messagebox.sh <game> <starter roster> <grab tool> <screens dir> openbox|none
source "$(dirname "$0")/lib.sh"
E2E_CASE=$1

e2e_start_xvfb
WM_PID=
if [[ $E2E_CASE == openbox ]]; then
    if ! command -v openbox >/dev/null; then
        echo "e2e: openbox is not installed (bash scripts/deps.sh test installs it)" >&2
        [[ ${CI:-} == true ]] && exit 1
        exit 77
    fi
    openbox --sm-disable </dev/null >"$E2E_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    stop_wm() { kill -TERM "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null; }
    E2E_CLEANUP_STEPS+=(stop_wm)
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    e2e_until 20 wm_up || e2e_fail "openbox did not start: $(cat "$E2E_DIR/openbox.log")"
    e2e_log "openbox up, pid $WM_PID"
fi

centre() { # <window>: the middle of its client area, "x y"
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2)) $WIDTH"
}

for start in 1 2 3; do
    e2e_install_game none
    # A data folder of this start's own, so each start is a fresh one.
    export XDG_DATA_HOME=$E2E_DIR/data$start HOME=$E2E_DIR/home$start
    e2e_start_game
    menu=$(e2e_wait_window "$E2E_MENU")
    read -r menu_x menu_y _ < <(centre "$menu")
    e2e_menu_entry "$menu" Match
    box=$(e2e_wait_window "$E2E_MESSAGE")
    sleep 0.3 # the window manager's frame settles
    read -r box_x box_y box_w < <(centre "$box")
    # Under a window manager the title bar above the box moves it down by at most its height.
    ((box_x >= menu_x - 4 && box_x <= menu_x + 4 && box_y >= menu_y - 24 && box_y <= menu_y + 24)) ||
        e2e_fail "start $start: the box's middle is at $box_x,$box_y, the menu's at $menu_x,$menu_y"
    title=$(xprop -id "$box" WM_NAME)
    [[ $title == 'WM_NAME(STRING) = "WinSkarnox"' || $title == 'WM_NAME(UTF8_STRING) = "WinSkarnox"' ]] ||
        e2e_fail "start $start: the box's title is $title"
    ((box_w >= 200)) || e2e_fail "start $start: the box is $box_w wide, too narrow for its title"
    e2e_log "start $start: box ${box_w} wide, its middle at $box_x,$box_y over the menu's $menu_x,$menu_y"
    [[ $start -eq 1 ]] && e2e_shot "$box" "message-box-$E2E_CASE"
    e2e_dismiss "$box"
    e2e_menu_entry "$menu" Exit
    e2e_expect_exit 0
done
echo "ok: the box opened centred over the menu, its title whole, three starts ($E2E_CASE)"
