#!/usr/bin/env bash
# A blind player plays the whole game with the keyboard alone while Debian's Orca reads it: the menu,
# the setup screen's drop-downs, a match of three moves (each outcome and both healths spoken),
# Escape back to the menu, the editor's boxes with their hints and a save, the credits and "You Suck",
# and Exit. What Orca speaks is read from its debug log and checked at every step.
#
# Xvfb, a private session bus with its own accessibility bus, a window manager (openbox), Orca and
# the game; keys only through xdotool. The transcript of what Orca spoke is left in
# <screens>/orca-transcript.txt.
source "$(dirname "$0")/lib.sh"

HERE=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python, which has pyatspi (another python3 may come first on the PATH).
PYTHON=/usr/bin/python3
A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher
for needed in /usr/bin/orca /usr/bin/openbox "$A11Y_LAUNCHER" /usr/bin/dbus-send; do
    if [[ ! -x $needed ]]; then
        echo "e2e: $needed is not installed (bash scripts/deps.sh test installs it)" >&2
        [[ ${CI:-} == true ]] && exit 1
        exit 77
    fi
done
if ! "$PYTHON" -c 'import pyatspi' 2>/dev/null; then
    echo "e2e: python3-pyatspi is not installed (bash scripts/deps.sh test installs it)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi

# The transcript below is checked word for word as Orca 43 speaks the game on Qt 6.4 (Debian 12). Orca
# 48 on Qt 6.8 (Debian 13) words it otherwise ("Match button.", "Action List with 5 items", a drop-down's
# entry before its role), and what the game says there is its own: that is not checked here yet.
orca_version=$(/usr/bin/orca --version 2>/dev/null | grep -o '[0-9][0-9]*' | head -n 1 || true)
if [[ $orca_version != 43 ]]; then
    echo "e2e: skipped: the transcript is Orca 43's, and this is Orca ${orca_version:-of an unknown version}" >&2
    exit 77
fi

ORCA_LOG=$E2E_DIR/orca.log
TRANSCRIPT=$E2E_SCREENS/orca-transcript.txt
ORCA_PID=
WM_PID=
A11Y_PID=
# How long Orca may take to speak after a key.
HEAR_SECONDS=15

orcalog() { "$PYTHON" "$HERE/orcalog.py" "$@"; }

# Every process of this run has the marker in its environment, the services that the buses start
# for it too (the accessibility registry, dconf): whatever of them is left at the end is found by it
# and ended by its PID.
export SKARNOX_E2E_RUN=$E2E_DIR
stop_pid() { # <pid>: TERM, then KILL after 3 s
    [[ -n $1 ]] && kill -0 "$1" 2>/dev/null || return 0
    kill -TERM "$1" 2>/dev/null || true
    local i
    for ((i = 0; i < 60; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
orca_cleanup() {
    if [[ -f $ORCA_LOG ]]; then
        mkdir -p "$E2E_SCREENS"
        orcalog lines "$ORCA_LOG" >"$TRANSCRIPT" 2>/dev/null || true
    fi
    stop_pid "$E2E_GAME_PID"
    stop_pid "$ORCA_PID"
    stop_pid "$WM_PID"
    stop_pid "$A11Y_PID"
    local pid
    for pid in $(marked_processes); do
        kill -KILL "$pid" 2>/dev/null || true
    done
}
marked_processes() { # the PIDs whose environment holds this run's marker, but this shell's
    "$PYTHON" - "SKARNOX_E2E_RUN=$E2E_DIR" "$$" "$BASHPID" <<'EOF'
import os, sys
marker = sys.argv[1].encode()
for name in os.listdir("/proc"):
    if name.isdigit() and name not in sys.argv[2:] and int(name) != os.getpid():
        try:
            with open(f"/proc/{name}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    print(name)
        except OSError:
            pass
EOF
}
E2E_CLEANUP_STEPS+=(orca_cleanup)

orca_fail() {
    echo "--- what Orca spoke last ---" >&2
    orcalog lines "$ORCA_LOG" | tail -n 30 >&2 || true
    mkdir -p "$E2E_SCREENS"
    cp "$ORCA_LOG" "$E2E_SCREENS/failure-orca-debug.log" 2>/dev/null || true
    echo "(Orca's whole debug log: $E2E_SCREENS/failure-orca-debug.log)" >&2
    e2e_fail "$@"
}

# A desktop of its own: settings, caches and runtime files in the test's folder, no settings daemon,
# and no speech synthesiser (Orca logs what it sends to speech all the same).
export HOME=$E2E_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export GSETTINGS_BACKEND=memory
export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS=unix_socket:$E2E_DIR/no-speech-dispatcher
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON # Orca switches Qt's accessibility on by itself

e2e_start_xvfb
e2e_start_session_bus

# The accessibility bus, started here rather than by the session bus, so its PID is known.
"$A11Y_LAUNCHER" --launch-immediately </dev/null >"$E2E_DIR/a11y.log" 2>&1 &
A11Y_PID=$!
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
e2e_until 20 a11y_bus_up || e2e_fail "the accessibility bus did not start: $(cat "$E2E_DIR/a11y.log")"
e2e_log "accessibility bus up, launcher pid $A11Y_PID"

openbox --sm-disable </dev/null >"$E2E_DIR/openbox.log" 2>&1 &
WM_PID=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 20 wm_up || e2e_fail "openbox did not start: $(cat "$E2E_DIR/openbox.log")"
e2e_log "openbox up, pid $WM_PID"

# Orca, with its settings in a fresh folder and every utterance in the log the moment it is spoken.
"$PYTHON" "$HERE/orcarun.py" --user-prefs="$E2E_DIR/orca-settings" --debug-file="$ORCA_LOG" \
    </dev/null >"$E2E_DIR/orca.out" 2>&1 &
ORCA_PID=$!
orca_ready() { [[ $(orcalog count "$ORCA_LOG") -gt 0 ]]; }
e2e_until 60 orca_ready || e2e_fail "Orca did not start speaking: $(tail -n 20 "$E2E_DIR/orca.out")"
e2e_log "Orca speaks, pid $ORCA_PID"

ORCA_MARK=0
mark() { ORCA_MARK=$(orcalog count "$ORCA_LOG"); }
press() { # <key>...: pressed one after another, what Orca says next is heard from here
    mark
    e2e_key "$@"
}
typed() {
    mark
    e2e_type "$1"
}
HEARD=$E2E_DIR/heard
hear() { # <what> <phrase>...: Orca says these, in this order, after the last press
    local what=$1
    shift
    e2e_game_alive || orca_fail "the game ended before Orca said $what"
    orcalog wait "$ORCA_LOG" "$ORCA_MARK" "$HEAR_SECONDS" "$@" >"$HEARD" || orca_fail "Orca did not say $what"
    e2e_log "heard $what"
}
# The last thing Orca said, once it has said nothing new for a moment.
settled_last() {
    local count before
    before=$(orcalog count "$ORCA_LOG")
    while sleep 0.4 && count=$(orcalog count "$ORCA_LOG") && [[ $count != "$before" ]]; do
        before=$count
    done
    orcalog last "$ORCA_LOG"
}

# A screen that opens with the focus on a button. Orca speaks the screen's title too, unless it takes
# the screen for the window that was active already (its events race with those of the screen or
# box that closed, more often on a loaded machine): the title is logged, not required.
hear_screen() { # <what> <title> <focused button>
    hear "$1" "$3"
    if grep -qxF "$2" "$HEARD"; then
        e2e_log "(the title of $1 was spoken too)"
    else
        e2e_log "(the title of $1 was not spoken)"
    fi
}
# Back on the menu, Match has the focus.
hear_menu() { # <what>
    hear_screen "$1" 'WinSkarnox: Gorvisk Edition - v0.666.' 'Match push button.'
}

e2e_install_game starter
ROSTER=$E2E_GAME_DIR/wrs.dat
mark
e2e_start_game

# --- 1. The menu: Match has the focus; Tab, the arrows and Shift+Tab move over the entries ---
hear "the menu" 'WinSkarnox: Gorvisk Edition - v0.666.' 'Match push button.'
menu=$(e2e_wait_window "$E2E_MENU")
e2e_shot "$menu" orca-mains
press Tab
hear "Tab to Editor" 'Editor push button.'
press Down
hear "Down to About" 'About push button.'
press Down
hear "Down to Exit" 'Exit push button.'
press Down
hear "Down round to Match" 'Match push button.'
press Up
hear "Up round to Exit" 'Exit push button.'
press shift+Tab
hear "Shift+Tab to About" 'About push button.'
e2e_shot "$menu" orca-mains-about-focused
# One key at a time: two at once let a loaded Orca speak only the focus they end on.
press Up
hear "Up to Editor" 'Editor push button.'
press Up
hear "Up to Match" 'Match push button.'

# --- 2. The setup screen: each drop-down's label and value ---
press Return
hear "the setup screen and the player's drop-down" 'Match.' 'Player: combo box.' 'Barbwire Brannigan.'
setup=$(e2e_wait_window "$E2E_SETUP")
press Tab
hear "the computer's drop-down" 'CPU: combo box.' 'Big Kegger Voss.'
press Tab
hear "the match type's drop-down" 'Match: combo box.' 'Barbed Wire.'
press Tab
hear "the gimmick's drop-down" 'Gimmick: combo box.' 'Normal(Pin/Submission)'
# The open list speaks each entry; Escape closes it and keeps the value.
press alt+Down
hear "the gimmicks' open list" 'List with 6 items.'
press Down
hear "the next gimmick" 'Submission Only.'
press Escape
hear "the gimmick's drop-down after Escape" 'Gimmick: combo box.' 'Normal(Pin/Submission)'
press Tab
hear "OK" 'OK push button.'
e2e_shot "$setup" orca-match

# --- 3. The match: three moves, each line and both healths spoken once, as the turn comes back ---
press Return
hear "the match" 'Exploding Barbed Wire Ladder Deathmatch.' 'Escape leaves the game.' 'Action.' \
    'Exploding Barbed Wire Ladder Deathmatch: Barbwire Brannigan vs Big Kegger Voss. The Match starts! Your health 100, opponent'"'"'s health 100.'
fight=$(e2e_wait_window "$E2E_FIGHT")
match_from=$ORCA_MARK
mine=100 theirs=100
for move in 1 2 3; do
    # A category pick is heard as the move list, which has the focus, not as the category.
    press Down
    hear "the move list after picking Strike (move $move)" 'Move.' 'List with 9 items.'
    [[ $(settled_last) == 'List with 9 items.' ]] ||
        orca_fail "after the pick of Strike Orca last said \"$(orcalog last "$ORCA_LOG")\", not the move list"
    press Down
    hear "Slap (move $move)" 'Slap.'
    # Tab from the move list passes the log by, to the categories, then to "Do it!".
    press Tab
    hear "Tab back to the categories (move $move)" 'Action.'
    press Tab
    hear "Do it! (move $move)" 'Do it! push button.'
    press Return
    hear "the outcome of move $move" 'Action.' "re:.* Your health [0-9]+, opponent's health [0-9]+\\."
    said=$(grep -E "Your health [0-9]+, opponent's health [0-9]+\.$" "$HEARD" | tail -n 1)
    # A Slap (damage 3) lands, is countered with a kick (3 to the player) or is dodged.
    if [[ $said == "BWB Slaps BKV. "* ]]; then
        theirs=$((theirs - 3))
    elif [[ $said == "BKV Counters the Slap with a Kick! "* ]]; then
        mine=$((mine - 3))
    elif [[ $said != "BKV moves away from BWB's attack. "* ]]; then
        orca_fail "move $move was said as \"$said\", which is no outcome of a Slap"
    fi
    [[ $said == *" Your health $mine, opponent's health $theirs." ]] ||
        orca_fail "move $move was said as \"$said\"; the healths should be $mine and $theirs"
    [[ $(grep -cF "$said" "$HEARD") -eq 1 ]] || orca_fail "move $move was said more than once"
    e2e_log "move $move: \"$said\""
done
e2e_shot "$fight" orca-hardcore
if orcalog lines "$ORCA_LOG" "$match_from" | grep -q 'Commentary'; then
    orca_fail "Orca spoke the commentary log as a focus during the match"
fi

# --- 4. Escape leaves the match, as "<-Leave Game" does ---
press Escape
hear_menu "the menu after Escape"
menu=$(e2e_wait_window "$E2E_MENU")
e2e_wait_gone "$fight"

# --- 5. The editor: each box's label and hint, each drop-down's value, a save ---
press Tab
hear "Editor" 'Editor push button.'
press Return
hear "the editor and its name box" 'Wrestler Editor.' 'Wrestler name: text.' \
    'Example: Vance Morrow, don'"'"'t use "" please.'
editor=$(e2e_wait_window "$E2E_EDITOR")
typed 'Sightless Sam'
press Tab
hear "the abbreviation box" 'Wrestler Abbreviation: text.' 'Example: The Foreman, but don'"'"'t use ""'
typed 'SS'
press Tab
hear "the weight box" 'Weight: text.' 'Example: 320.'
typed '240'
press Tab
hear "the height box" 'Height: text.' 'Example: 6'"'"'1 (no "")'
typed "5'9"
press Tab
hear "the category drop-down" 'Category: combo box.' 'Jobber.'
press Tab
hear "the style drop-down" 'Style: combo box.' 'High Flyier.'
press Tab
hear "the finisher box" 'Finisher name: text.' 'Example: The Scorpion Deathlock.'
typed 'The Blackout'
press Tab
hear "the finisher type drop-down" 'Finisher type: combo box.' 'Normal.'
press Tab
# The manager name box is disabled while the style is "None", so Tab passes it.
hear "the manager style drop-down" 'Mananger Style: combo box.' 'None.'
press Tab
hear "Save Wrestler" 'Save Wrestler push button.'
e2e_shot "$editor" orca-wedit
press Return
hear "the save" 'Wrestler saved.'
expected=$E2E_DIR/expected.dat
{
    cat "$E2E_STARTER_ROSTER"
    printf '%s\r\n' 'Sightless Sam' 'SS' '240' "5'9" 0 0 'The Blackout' 0 0 ''
} >"$expected"
e2e_expect_roster "$expected" "$ROSTER" "the roster is not the starter roster followed by the saved record"
e2e_shot "$editor" orca-wedit-saved
press Tab
hear "Back" 'Back push button.'
press Return
hear_menu "the menu after Back"
menu=$(e2e_wait_window "$E2E_MENU")

# --- 6. The credits, "You Suck" and its message ---
press Down
hear "Editor" 'Editor push button.'
press Down
hear "About" 'About push button.'
press Return
hear_screen "the credits" 'Form1.' 'You RULE! push button.'
credits=$(e2e_wait_window "$E2E_CREDITS")
press Tab
hear "You Suck" 'You Suck push button.'
press Return
# The box is spoken as an alert with its text, then its button, which carries the text too: when
# Orca misses the alert (it takes the box for the window active already), the text still comes.
hear "the You Suck message" 'OK push button.' 'Ahhhh! You bastard! Delete this game from your computer RIGHT NOW!'
if grep -qxF 'alert WinSkarnox.' "$HEARD"; then
    e2e_log "(the message was spoken as an alert)"
else
    e2e_log "(the alert was missed: the text came with the button)"
fi
box=$(e2e_wait_window "$E2E_MESSAGE")
e2e_shot "$box" orca-you-suck
press Return
hear_menu "the menu after the message"
menu=$(e2e_wait_window "$E2E_MENU")

# --- 7. Exit by keyboard ---
press Up
hear "Exit" 'Exit push button.'
press Return
e2e_expect_exit 0
e2e_log "Orca journey passed ($(orcalog count "$ORCA_LOG") utterances, transcript in $TRANSCRIPT)"
