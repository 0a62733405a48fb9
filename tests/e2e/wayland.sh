#!/usr/bin/env bash
# The Linux archive in a Wayland session without X: weston's headless backend (pixman, no X server, no
# XWayland), the unpacked game started with only WAYLAND_DISPLAY set, as a Wayland desktop starts it.
# At the display scales 1 and 2 it opens natively (Qt's Wayland plugin, from its own folder) and its
# menu, picture and text, is on the compositor's screen pixel for pixel as the same game draws it in
# Xvfb. Without the Wayland plugin it says in one line which plugin is missing and what to do.
#   usage: wayland.sh <archive> <starter roster> <grab tool> <screens dir>
source "$(dirname "$0")/lib.sh"
for tool in weston weston-screenshooter; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e: $tool is not installed (bash scripts/deps.sh release installs weston)" >&2
        [[ ${CI:-} == true ]] && exit 1
        exit 77
    fi
done

tar -xzf "$E2E_GAME_BINARY" -C "$E2E_DIR"
folder=$(echo "$E2E_DIR"/skarnox-*)
[[ -x $folder/skarnox ]] || e2e_fail "the archive holds no skarnox-*/skarnox"
weston_pid=
stop_weston() {
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    weston_pid=
    return 0
}
E2E_CLEANUP_STEPS+=(stop_weston)
stop_game() {
    kill "$E2E_GAME_PID" 2>/dev/null || true
    wait "$E2E_GAME_PID" 2>/dev/null || true
    E2E_GAME_PID=
}

# Starts weston headless at a scale, on a socket of the private runtime folder.
start_weston() { # <scale>
    rm -f "$XDG_RUNTIME_DIR/wayland-skarnox" "$XDG_RUNTIME_DIR/wayland-skarnox.lock"
    # --debug offers the screenshooter to clients; the shell draws a panel and a background around.
    env -u DISPLAY weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --scale="$1" \
        --socket=wayland-skarnox --idle-time=0 --no-config --debug >"$E2E_DIR/weston-$1.log" 2>&1 &
    weston_pid=$!
    e2e_until 20 test -S "$XDG_RUNTIME_DIR/wayland-skarnox" || e2e_fail "weston did not start: $(tail -n 5 "$E2E_DIR/weston-$1.log")"
}
start_on_wayland() { # <game folder>: as a Wayland session starts it, no X anywhere
    (
        cd "$E2E_DIR"
        exec env -u DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR HOME="$E2E_DIR/home" \
            WAYLAND_DISPLAY=wayland-skarnox "$1/skarnox" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
}
mkdir -p "$E2E_DIR/home" "$E2E_DIR/shots"

e2e_start_xvfb
for scale in 1 2; do
    # The menu as X11 shows it, at this scale.
    (
        cd "$E2E_DIR"
        exec env -u WAYLAND_DISPLAY HOME="$E2E_DIR/home" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
            "$folder/skarnox" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    menu=$(e2e_wait_window "$E2E_MENU" 30)
    x11=$E2E_SCREENS/wayland-x11-menu-scale$scale.png
    "$E2E_GRAB" save "$menu" "$x11" || e2e_fail "could not grab the menu from X11"
    stop_game

    start_weston "$scale"
    start_on_wayland "$folder"
    e2e_until 20 grep -q "$folder/platforms/libqwayland-generic.so" "/proc/$E2E_GAME_PID/maps" ||
        e2e_fail "the game did not load its own Wayland plugin"
    ! grep -q 'libqxcb.so' "/proc/$E2E_GAME_PID/maps" || e2e_fail "the game loaded the X11 plugin under Wayland"
    # The compositor's screen, until the menu is on it as X11 showed it (the first frames may be unpainted).
    found=
    for _ in $(seq 1 20); do
        rm -f "$E2E_DIR"/shots/*.png
        (cd "$E2E_DIR/shots" && WAYLAND_DISPLAY=wayland-skarnox timeout 10 weston-screenshooter >/dev/null 2>&1) || true
        shot=$(ls "$E2E_DIR"/shots/*.png 2>/dev/null | head -n 1)
        if [[ -n $shot ]] && found=$("$E2E_GRAB" find "$shot" "$x11" 2>"$E2E_DIR/find.log"); then
            break
        fi
        found=
        sleep 0.5
    done
    [[ -n $shot ]] && cp "$shot" "$E2E_SCREENS/wayland-screen-scale$scale.png"
    [[ -n $found ]] || e2e_fail "at scale $scale the menu under Wayland is not X11's: $(cat "$E2E_DIR/find.log")"
    e2e_log "scale $scale: natively on Wayland (its own libqwayland-generic.so, no X11 plugin), the menu" \
        "$(head -c 24 "$x11" | tail -c 8 | od -An -tu1 | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')" \
        "px on the compositor's screen $found, equal to X11's pixel for pixel"
    stop_game
    [[ $scale == 2 ]] || stop_weston
done

# Without the Wayland plugin: one line that names it and what to install or set.
cp -a "$folder" "$E2E_DIR/without"
rm "$E2E_DIR/without/platforms/libqwayland-generic.so"
start_on_wayland "$E2E_DIR/without"
status=0
wait "$E2E_GAME_PID" || status=$?
E2E_GAME_PID=
line=$(cat "$E2E_DIR/game.log")
[[ $status -eq 1 && $(wc -l <"$E2E_DIR/game.log") -eq 1 && $line == *'platform plugin "wayland" is not installed'*qt6-wayland*QT_QPA_PLATFORM=xcb* ]] ||
    e2e_fail "without the Wayland plugin: status $status and \"$line\""
[[ $line != *"desktop session"* ]] || e2e_fail "without the Wayland plugin the game says to start it from a desktop session"
e2e_log "without its Wayland plugin: \"$line\", status 1"
