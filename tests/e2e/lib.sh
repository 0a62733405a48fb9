# shellcheck shell=bash disable=SC2034
# Shared harness of the end-to-end tests: a private Xvfb, the real game in a temporary folder,
# and helpers that find its windows and work them with xdotool. Sourced by the test scripts.
#
# Every test script is called as
#   <script> <game binary> <starter roster> <grab tool> <screens dir> [case]
# and the harness guarantees that Xvfb and the game are gone when the script ends, however it ends.

set -euo pipefail

E2E_GAME_BINARY=$1
E2E_STARTER_ROSTER=$2
E2E_GRAB=$3
E2E_SCREENS=$4
shift 4

E2E_XVFB_PID=
E2E_GAME_PID=
E2E_BUS_PID=
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skarnox-e2e.XXXXXX")
# Qt wants a private runtime folder; the game and the grab tool share this one.
export XDG_RUNTIME_DIR=$E2E_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
E2E_T0=${EPOCHREALTIME/./}

# Missing tools skip the test on a developer's machine; in CI they are installed, so they fail it.
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e: $tool is not installed (bash scripts/deps.sh test installs it)" >&2
        [[ ${CI:-} == true ]] && exit 1
        exit 77
    fi
done

e2e_log() {
    local ms=$(((${EPOCHREALTIME/./} - E2E_T0) / 1000))
    printf '[%3d.%03ds] %s\n' $((ms / 1000)) $((ms % 1000)) "$*"
}

# Functions that a test adds to end what else it started; they run first, in the order added.
E2E_CLEANUP_STEPS=()

e2e_cleanup() {
    local status=$? step
    for step in "${E2E_CLEANUP_STEPS[@]}"; do
        "$step" || true
    done
    if [[ -n $E2E_GAME_PID ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        kill -KILL "$E2E_GAME_PID" 2>/dev/null || true
        wait "$E2E_GAME_PID" 2>/dev/null || true
    fi
    # The accessibility services that the bus started end with it.
    if [[ -n $E2E_BUS_PID ]] && kill -0 "$E2E_BUS_PID" 2>/dev/null; then
        kill -TERM "$E2E_BUS_PID" 2>/dev/null || true
        wait "$E2E_BUS_PID" 2>/dev/null || true
    fi
    if [[ -n $E2E_XVFB_PID ]] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [[ -n ${E2E_KEEP:-} ]] || rm -rf "$E2E_DIR"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

e2e_fail() {
    echo "e2e FAILED: $*" >&2
    if [[ -f $E2E_DIR/game.log ]]; then
        echo "--- game output (last 40 lines) ---" >&2
        tail -n 40 "$E2E_DIR/game.log" >&2 || true
    fi
    if [[ -n ${DISPLAY:-} ]]; then
        echo "--- visible windows ---" >&2
        local w
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "$w $(xdotool getwindowname "$w" 2>/dev/null)" >&2
        done
        "$E2E_GRAB" save root "$(e2e_failure_shot)" 2>/dev/null || true
    fi
    exit 1
}

# The screens' window titles (never shown, as the windows have no title bar), as regexes.
E2E_MENU='WinSkarnox: Gorvisk Edition - v0\.666'
E2E_SETUP='Match'
E2E_FIGHT='Exploding Barbed Wire Ladder Deathmatch'
E2E_EDITOR='Wrestler Editor'
E2E_CREDITS='Form1'
E2E_MESSAGE='WinSkarnox'

# Twips to logical pixels (15 twips to the pixel); e2e_mid gives the middle of a span.
e2e_px() { echo $(($1 / 15)); }
e2e_mid() { echo $((($1 + $2 / 2) / 15)); }

# Polls a command until it succeeds, at most $1 seconds.
e2e_until() {
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

e2e_failure_shot() { echo "$E2E_SCREENS/failure-$(basename "$0" .sh)${E2E_CASE:+-$E2E_CASE}.png"; }

# Starts the X server, 1024x768 unless another size is given.
e2e_start_xvfb() {
    local size=${1:-1024x768}
    mkdir -p "$E2E_SCREENS"
    rm -f "$(e2e_failure_shot)"
    # -displayfd lets the server pick a free display and tells us once it accepts connections.
    Xvfb -displayfd 9 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset \
        9>"$E2E_DIR/display" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_until 30 grep -q . "$E2E_DIR/display" || e2e_fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
    DISPLAY=":$(head -n 1 "$E2E_DIR/display")"
    export DISPLAY
    # xdotool types a character that has no key by remapping a spare key for a moment, and a busy game
    # may read that key before it has seen the new mapping: the character is lost. So é, the one such
    # character the tests type, gets a key of its own (F13) before the game starts.
    setxkbmap -print | sed 's|\(xkb_symbols *{ *include "[^"]*"\)|\1 key <FK13> { [ eacute, Eacute ] };|' |
        xkbcomp -w 0 - "$DISPLAY" || e2e_fail "could not give é a key"
    e2e_log "Xvfb on $DISPLAY ($size)"
}

# Starts a private D-Bus session bus for the game and the test (the accessibility services start on
# it when first asked for), so nothing of the caller's desktop session is seen or touched.
e2e_start_session_bus() {
    command -v dbus-daemon >/dev/null || {
        echo "e2e: dbus-daemon is not installed (bash scripts/deps.sh test installs it)" >&2
        [[ ${CI:-} == true ]] && exit 1
        exit 77
    }
    dbus-daemon --session --nofork --print-address=9 9>"$E2E_DIR/bus" >"$E2E_DIR/bus.log" 2>&1 &
    E2E_BUS_PID=$!
    e2e_until 30 grep -qs . "$E2E_DIR/bus" || e2e_fail "the session bus did not start: $(cat "$E2E_DIR/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_DIR/bus")
    export DBUS_SESSION_BUS_ADDRESS
    e2e_log "session bus at $DBUS_SESSION_BUS_ADDRESS"
}

# Copies the game into its own folder with the given roster ("starter", a file, or "none").
E2E_GAME_DIR=
e2e_install_game() {
    E2E_GAME_DIR=$E2E_DIR/game
    mkdir -p "$E2E_GAME_DIR"
    cp "$E2E_GAME_BINARY" "$E2E_GAME_DIR/skarnox"
    case "${1:-starter}" in
    starter) cp "$E2E_STARTER_ROSTER" "$E2E_GAME_DIR/wrs.dat" ;;
    none) ;;
    *) mv "$1" "$E2E_GAME_DIR/wrs.dat" ;;
    esac
}

e2e_start_game() {
    # The game must see exactly this X server at scale 1, whatever the caller's desktop says.
    (
        cd /
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
            QT_FONT_DPI WAYLAND_DISPLAY
        export QT_QPA_PLATFORM=xcb
        # A file-size limit (in KiB) for the game alone, when a test asks for one.
        [[ -z ${E2E_FILE_SIZE_LIMIT_KIB:-} ]] || ulimit -f "$E2E_FILE_SIZE_LIMIT_KIB"
        exec "$E2E_GAME_DIR/skarnox" </dev/null >"$E2E_DIR/game.log" 2>&1
    ) &
    E2E_GAME_PID=$!
    e2e_log "game started, pid $E2E_GAME_PID"
}

e2e_game_alive() { kill -0 "$E2E_GAME_PID" 2>/dev/null; }
e2e_game_ended() { ! e2e_game_alive; }

# Prints the ids of the game's visible windows whose title matches the regular expression $1 exactly.
e2e_windows() { xdotool search --all --onlyvisible --pid "$E2E_GAME_PID" --name "^($1)\$" 2>/dev/null; }

# The number of the game's visible windows (screens, message boxes, open drop-down lists).
e2e_window_count() { { xdotool search --all --onlyvisible --pid "$E2E_GAME_PID" --name '' 2>/dev/null || true; } | wc -l; }
e2e_window_count_is() { test "$(e2e_window_count)" "$1" "$2"; }

# Waits until exactly one visible window titled $1 exists and prints its id.
e2e_wait_window() {
    local title=$1 timeout=${2:-20} found
    local deadline=$((SECONDS + timeout))
    while true; do
        e2e_game_alive || e2e_fail "the game ended while waiting for the window \"$title\""
        found=$(e2e_windows "$title" || true)
        if [[ -n $found && $(wc -l <<<"$found") -eq 1 ]]; then
            echo "$found"
            return 0
        fi
        ((SECONDS < deadline)) || e2e_fail "no single window \"$title\" within ${timeout}s (found: ${found:-none})"
        sleep 0.05
    done
}

e2e_not_shown() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
e2e_wait_gone() {
    local window=$1 timeout=${2:-20}
    e2e_until "$timeout" e2e_not_shown "$window" ||
        e2e_fail "window $window is still shown after ${timeout}s"
}

# Checks how a screen is shown: its client size in logical pixels, centred on the 1024x768 screen,
# fixed in size, without decorations, and kept out of the task bar (a utility window or the
# skip-taskbar state).
e2e_check_screen() {
    local window=$1 name=$2
    e2e_check_placement "$@"
    local props
    props=$(xprop -id "$window" _NET_WM_WINDOW_TYPE _NET_WM_STATE)
    grep -Eq '_NET_WM_WINDOW_TYPE_UTILITY|_NET_WM_STATE_SKIP_TASKBAR' <<<"$props" ||
        e2e_fail "$name would show in the task bar: $props"
    e2e_log "$name: off the task bar"
}

# The same without the task bar: size, centred, fixed, frameless.
e2e_check_placement() {
    local window=$1 name=$2 want_w=$3 want_h=$4
    local WIDTH HEIGHT X Y SCREEN WINDOW # set by getwindowgeometry --shell
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ $WIDTH -eq $want_w && $HEIGHT -eq $want_h ]] ||
        e2e_fail "$name is ${WIDTH}x${HEIGHT}, expected ${want_w}x${want_h}"
    local want_x=$(((1024 - want_w) / 2)) want_y=$(((768 - want_h) / 2))
    ((X >= want_x - 1 && X <= want_x + 1 && Y >= want_y - 1 && Y <= want_y + 1)) ||
        e2e_fail "$name is at $X,$Y, expected centred at $want_x,$want_y"

    local props
    props=$(xprop -id "$window" WM_NORMAL_HINTS _MOTIF_WM_HINTS)
    { grep -q "minimum size: $want_w by $want_h" <<<"$props" && grep -q "maximum size: $want_w by $want_h" <<<"$props"; } ||
        e2e_fail "$name can be resized: $props"
    # _MOTIF_WM_HINTS: flags, functions, decorations, ...; flag 0x2 says the decorations field counts.
    local motif
    motif=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' <<<"$props")
    IFS=', ' read -ra motif <<<"$motif"
    ((${#motif[@]} >= 3 && (motif[0] & 2) && motif[2] == 0)) || e2e_fail "$name has a window frame: $props"
    e2e_log "$name: ${WIDTH}x${HEIGHT} at $X,$Y, fixed, frameless"
}

# Clicks (or double-clicks with "2") at logical pixel x, y inside the window. The X server handles the
# move before the click, so no --sync (which waits 15 s when the pointer is already there).
e2e_click() {
    local window=$1 x=$2 y=$3 count=${4:-1}
    xdotool mousemove --window "$window" "$x" "$y" click --repeat "$count" --delay 60 1
}

# Clicks the middle of a control given in twips as left, top, width, height.
e2e_click_control() { e2e_click "$1" "$(e2e_mid "$2" "$4")" "$(e2e_mid "$3" "$5")"; }

# Clicks one of the menu's entries (Match, Editor, About, Exit): ovals 1200 twips apart.
e2e_menu_entry() {
    local row
    case "$2" in
    Match) row=0 ;; Editor) row=1 ;; About) row=2 ;; Exit) row=3 ;;
    esac
    e2e_click_control "$1" 240 $((360 + 1200 * row)) 1455 495
}

# Clicks a control of window $1 (twips $2..$5), waits until that window has gone and prints the id of
# the window titled $6 that follows it.
e2e_hand_over() {
    e2e_click_control "$1" "$2" "$3" "$4" "$5"
    e2e_wait_gone "$1"
    e2e_wait_window "$6"
}
e2e_menu_to() { # <menu window> <entry> <title of the next screen>
    e2e_menu_entry "$1" "$2"
    e2e_wait_gone "$1"
    e2e_wait_window "$3"
}

# Keyboard input goes to the window that holds the X input focus; with no window manager the
# harness gives it explicitly before typing.
e2e_focus() { xdotool windowfocus --sync "$1"; }
e2e_type() { xdotool type --delay 20 -- "$1"; }
e2e_key() { xdotool key --delay 40 "$@"; }

# Presses the message box's OK and waits until it has gone.
e2e_dismiss() {
    e2e_focus "$1"
    e2e_key Return
    e2e_wait_gone "$1"
}

e2e_shot() {
    "$E2E_GRAB" save "$1" "$E2E_SCREENS/$2.png" || e2e_fail "could not save the picture $2.png"
    e2e_log "saved $E2E_SCREENS/$2.png"
}

# Prints "r g b" of logical pixel x, y of a window.
e2e_pixel() { "$E2E_GRAB" pixel "$1" "$2" "$3"; }

# Waits until the roster $2 holds exactly the bytes of $1; else shows both ends and fails with $3.
e2e_expect_roster() {
    local expected=$1 roster=$2 what=$3
    e2e_until 10 cmp -s "$expected" "$roster" || {
        echo "--- expected end of the roster ---" >&2
        tail -c 160 "$expected" | od -c >&2
        echo "--- its end as saved ---" >&2
        tail -c 160 "$roster" | od -c >&2
        e2e_fail "$what"
    }
}

# Waits for the game to end and checks its exit status.
e2e_expect_exit() {
    local want=$1 timeout=${2:-20}
    e2e_until "$timeout" e2e_game_ended ||
        e2e_fail "the game is still running ${timeout}s after Exit"
    local status=0
    wait "$E2E_GAME_PID" || status=$?
    E2E_GAME_PID=
    [[ $status -eq $want ]] || e2e_fail "the game exited with status $status, expected $want"
    e2e_log "the game exited with status $status"
}
