#!/usr/bin/env bash
# A blind player plays the whole game with the keyboard alone while Debian's Orca reads it: the menu
# (its title on Orca's "read title", each entry once in flat review), the setup screen's note and every
# drop-down changed closed by arrows, a match of 20 moves of every category (each outcome first after
# Enter, before the focus, with both healths, once; the category picked and the move named; "Do it!"
# without a move; Shift+Tab backwards; three earlier lines re-read), Escape back to the menu, the
# editor's boxes and drop-downs and a save, the credits and "You Suck", and Exit. What Orca speaks is
# read from its debug log and checked at every step.
#
# Per move, the keys, the words Orca spoke and their seconds at 175 words a minute, and the time from
# Enter to the outcome (Orca's clock) go to <screens>/orca-moves.txt.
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
HEAR_SECONDS=30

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
# SKARNOX_ORCA_MEASURE=1: only the figures, for a build that says less (an older one): nothing said
# fails the run, each step waits at most 2 s.
if [[ -n ${SKARNOX_ORCA_MEASURE:-} ]]; then
    HEAR_SECONDS=2
    orca_fail() { e2e_log "(measuring) $*"; }
fi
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
    if grep -qF "$2" "$HEARD"; then
        e2e_log "(the title of $1 was spoken too)"
    else
        e2e_log "(the title of $1 was not spoken)"
    fi
}
# Back on the menu, Match has the focus.
hear_menu() { # <what>
    hear_screen "$1" 'WinSkarnox: Gorvisk Edition - v0.666' 'Match push button.'
}
# Orca's "read title" (Insert+KP_Enter on the desktop layout).
hear_title() { # <title>
    # KP_Enter sends what Return sends: within Orca's double-click time of a Return it would be a second
    # press of the same key (Orca's "status bar").
    sleep 0.6
    press Insert+KP_Enter
    hear "the title $1 on read title" "$1"
}
# A closed drop-down changed by an arrow: its new value is said.
hear_value() { # <key> <value>
    press "$1"
    hear "$2 after $1 on the closed drop-down" "$2"
}

MOVES=$E2E_SCREENS/orca-moves.txt
mkdir -p "$E2E_SCREENS"
printf '%s\n' 'move | category: move | keys | words | seconds at 175 wpm | Enter to outcome in the log (s), words before it' >"$MOVES"

# orca.sh ... roster <N>: how long Orca takes to speak an arrow in the setup screen's drop-down, closed
# and open, with a roster of N wrestlers (the starter roster's and more); prints the figures and ends.
if [[ ${1:-} == roster ]]; then
    big=$E2E_DIR/big.dat
    cp "$E2E_STARTER_ROSTER" "$big"
    for ((i = 6; i < $2; i++)); do
        printf '%s\r\n' "Wrestler $i" "W$i" 200 "6'0" 0 0 "Move $i" 0 0 ''
    done >>"$big"
    e2e_install_game "$big"
    mark
    e2e_start_game
    hear "the menu" 'Match push button.'
    press Return
    hear "the setup screen" 'Player: combo box.'
    # Down and Up in turn, so that every press changes the value; the seconds to speech, sorted.
    arrows() {
        local from i
        from=$(orcalog count "$ORCA_LOG")
        for ((i = 0; i < 5; i++)); do
            press Down
            sleep 0.7
            press Up
            sleep 0.7
        done
        { orcalog keys "$ORCA_LOG" "$from" Down; orcalog keys "$ORCA_LOG" "$from" Up; } | sort -n | tr '\n' ' '
    }
    closed=$(arrows)
    press alt+Down
    hear "the open list" 'List with'
    sleep 1
    open=$(arrows)
    echo "roster of $2: closed drop-down, seconds from Down to speech, sorted: $closed"
    echo "roster of $2: open list, seconds from Down to speech, sorted: $open"
    press Escape
    exit 0
fi

# orca.sh ... messages <N>: "You Suck" N times over; each time the box's text must be said exactly once
# and without its zero-width spaces. Prints how many times it was, and ends.
if [[ ${1:-} == messages ]]; then
    e2e_install_game starter
    mark
    e2e_start_game
    hear "the menu" 'Match push button.'
    message='Ahhhh! You bastard! Delete this game from your computer RIGHT NOW!'
    once=0
    for ((run = 1; run <= $2; run++)); do
        press Down Down
        hear "About" 'About push button.'
        press Return
        hear "the credits" 'You RULE! push button.'
        press Tab
        hear "You Suck" 'You Suck push button.'
        press Return
        hear "the message" "$message"
        sleep 1
        said=$(orcalog lines "$ORCA_LOG" "$ORCA_MARK")
        if [[ $(grep -cF "$message" <<<"$said") -eq 1 ]] && ! grep -q $'\u200b' <<<"$said"; then
            once=$((once + 1))
        else
            e2e_log "run $run: $(tr '\n' '|' <<<"$said")"
        fi
        press Return
        hear "the menu" 'Match push button.'
    done
    echo "the message was said once in $once runs of $2"
    [[ $once == "$2" ]] || orca_fail "the message was not said once in every run"
    exit 0
fi

e2e_install_game starter
ROSTER=$E2E_GAME_DIR/wrs.dat
mark
e2e_start_game

# --- 1. The menu: Match has the focus; Tab, the arrows and Shift+Tab move over the entries ---
hear "the menu" 'WinSkarnox: Gorvisk Edition - v0.666' 'Match push button.'
menu=$(e2e_wait_window "$E2E_MENU")
e2e_shot "$menu" orca-mains
hear_title 'WinSkarnox: Gorvisk Edition - v0.666'
# Flat review: the entry's line holds "Match" once (its painted caption is not read apart).
press KP_Up
hear "the menu's first line in flat review" 're:.*Match.*'
review=$(orcalog last "$ORCA_LOG")
[[ $review != *Match*Match* ]] || orca_fail "flat review read the menu entry twice: \"$review\""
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

# --- 2. The setup screen: its note, each drop-down's label and value, each changed closed ---
press Return
hear "the setup screen, its note and the player's drop-down" 'Match' \
    'Whatever you choose here will  take you to the exploding barbed wire ladder match in this version' \
    'Player: combo box.' 'Barbwire Brannigan.'
setup=$(e2e_wait_window "$E2E_SETUP")
hear_title 'Match'
hear_value Down 'Big Kegger Voss'
hear_value Down 'Gravel Gertrude'
hear_value Up 'Big Kegger Voss'
hear_value Home 'Barbwire Brannigan'
# Typing the start of a name finds it on the closed drop-down, the letters making one search.
typed thu
hear "the name found by typing its start" 'Thumbtack Tobias'
hear_value Home 'Barbwire Brannigan'
press Tab
hear "the computer's drop-down" 'CPU: combo box.' 'Big Kegger Voss.'
hear_value Up 'Barbwire Brannigan'
hear_value Down 'Big Kegger Voss'
press Tab
hear "the match type's drop-down" 'Match: combo box.' 'Barbed Wire.'
hear_value Down 'Double Hell'
hear_value End 'Scafold'
hear_value Home 'Barbed Wire'
press Tab
hear "the gimmick's drop-down" 'Gimmick: combo box.' 'Normal(Pin/Submission)'
hear_value Down 'Submission Only'
hear_value Up 'Normal(Pin/Submission)'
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

# --- 3. The match: 20 moves of every category ---
press Return
hear "the match, its keys and the opening lines" 'Exploding Barbed Wire Ladder Deathmatch' \
    'Escape leaves the game. Alt+L says the last line of the commentary again' 'Action.' \
    'Exploding Barbed Wire Ladder Deathmatch: Barbwire Brannigan vs Big Kegger Voss. The Match starts! Your health 100, opponent'"'"'s health 100.'
fight=$(e2e_wait_window "$E2E_FIGHT")
match_from=$ORCA_MARK
hear_title 'Exploding Barbed Wire Ladder Deathmatch'
# "Do it!" with no move chosen says so, then the box says "Not yet done" as ever; after OK the focus
# is on the move list. (Measuring, the moves alone, by keys that go the same way in an older build.)
if [[ -z ${SKARNOX_ORCA_MEASURE:-} ]]; then
    press Tab
    hear "Do it! with no move" 'Do it! push button.'
    press Return
    hear "no move chosen, then the box" 'No move chosen.' 'OK push button.' 'Not yet done'
    box=$(e2e_wait_window "$E2E_MESSAGE")
    press Return
    hear "the move list after the box" 'Move.'
    e2e_wait_gone "$box"
    press Tab
    hear "Tab on to the categories" 'Action.'
fi

declare -A MOVE_LISTS=(
    [Strike]="Slap|Chop|Jab|Punch|Kick|Low Bow*|Face Rake*|Head Butt|Drop Kick"
    [Hold]="Fireman's Carry|Iris Whip|Small Package|Body Slam|Arm Drag|Side Buster|DDT|Superplex|Piledriver|PowerBomb|Neck Breaker"
    [Run]="Clothesline|Body Press|Drop Kick|SuperKick"
    [Finisher]="The Rusty Hook"
    [Other]="Call Outside Interference*|Take the Chair*|Take the Ladder*"
)
# Category and the move's place in its list (1 is the first).
PLAN=(Strike:1 Hold:1 Run:1 Finisher:1 Other:1 Strike:2 Hold:2 Run:2 Finisher:1 Other:2
      Strike:3 Hold:3 Run:3 Finisher:1 Other:3 Strike:4 Hold:4 Run:4 Finisher:1 Strike:5)
mine=100 theirs=100
OUTCOMES=()
MOVE_FROM=() MOVE_ROW=() MOVE_LATENCY=()
move=0
for step in "${PLAN[@]}"; do
    move=$((move + 1))
    category=${step%%:*} place=${step##*:}
    IFS='|' read -r -a list <<<"${MOVE_LISTS[$category]}"
    name=${list[$((place - 1))]}
    move_from=$(orcalog count "$ORCA_LOG")
    keys=""
    key() { keys+="$* "; press "$@"; }
    # The category by its first letter: heard with its number of moves and the move that is current.
    letter=$(tr '[:upper:]' '[:lower:]' <<<"${category:0:1}")
    key "$letter"
    count=${#list[@]}
    [[ $count == 1 ]] && noun=move items=item || noun=moves items=items
    hear "the pick of $category (move $move)" 'Move.' "List with $count $items." "$category: $count $noun. ${list[0]}."
    # The move, by arrows.
    for ((i = 0; i < place; i++)); do
        key Down
    done
    hear "$name (move $move)" "$name"
    if [[ $move == 1 && -z ${SKARNOX_ORCA_MEASURE:-} ]]; then
        # Backwards through the panel, past the log to the move list, which says the chosen move; the
        # target drop-down changed closed by arrows.
        key shift+Tab
        hear "Shift+Tab to the targets (move $move)" 'On: combo box.' 'Big Kegger Voss.'
        key Down
        hear "the other target" 'Referee*'
        key Up
        hear "the opponent again" 'Big Kegger Voss'
        key shift+Tab
        hear "Shift+Tab to Do it! (move $move)" 'Do it! push button.'
        key shift+Tab
        hear "Shift+Tab to the categories (move $move)" 'Action.'
        key shift+Tab
        hear "Shift+Tab past the log to the moves, with the chosen one (move $move)" 'Move.' "$name."
    fi
    # Tab from the move list passes the log by, to the categories, then to "Do it!".
    key Tab
    hear "Tab back to the categories (move $move)" 'Action.'
    key Tab
    hear "Do it! (move $move)" 'Do it! push button.'
    key Return
    if [[ $category == Other ]]; then
        hear "Not yet done (move $move)" 'OK push button.' 'Not yet done'
        box=$(e2e_wait_window "$E2E_MESSAGE")
        key Return
        hear "the move list after the box (move $move)" 'Move.' "$name"
        e2e_wait_gone "$box"
        key Tab
        hear "Tab on to the categories (move $move)" 'Action.'
        MOVE_FROM+=("$move_from") MOVE_ROW+=("$move | $category: $name | ${keys% }") MOVE_LATENCY+=("(not yet done)")
        continue
    fi
    hear "the outcome of move $move" "re:.* Your health [0-9]+, opponent's health [0-9]+\\." 'Action.'
    said=$(grep -E "Your health [0-9]+, opponent's health [0-9]+\.$" "$HEARD" | tail -n 1 || true)
    # First after the key's echo: nothing before it, no bar's own report anywhere.
    [[ $(sed -n 2p "$HEARD") == "$said" && $(sed -n 1p "$HEARD") == return ]] ||
        orca_fail "move $move: the outcome was not the first thing said after Enter: $(tr '\n' '|' <"$HEARD")"
    ! grep -qi 'percent\|progress bar' "$HEARD" || orca_fail "move $move: a health bar reported itself"
    [[ $(grep -cxF "$said" "$HEARD") -eq 1 ]] || orca_fail "move $move was said more than once"
    if [[ $said =~ Your\ health\ ([0-9]+),\ opponent\'s\ health\ ([0-9]+)\.$ ]]; then
        now_mine=${BASH_REMATCH[1]} now_theirs=${BASH_REMATCH[2]}
        ((now_mine <= mine && now_theirs <= theirs)) || orca_fail "move $move: a health rose: \"$said\""
        mine=$now_mine theirs=$now_theirs
    fi
    OUTCOMES+=("$said")
    latency=$(orcalog latency "$ORCA_LOG" "$move_from" "re:.* Your health [0-9]+, opponent's health [0-9]+\\." || echo '?')
    MOVE_FROM+=("$move_from") MOVE_ROW+=("$move | $category: $name | ${keys% }") MOVE_LATENCY+=("$latency")
    e2e_log "move $move ($category: $name): \"$said\", ${latency}s after Enter"
done
# Each move's speech runs from its first key to the next move's.
settled_last >/dev/null
MOVE_FROM+=("$(orcalog count "$ORCA_LOG")")
for ((i = 0; i < ${#MOVE_ROW[@]}; i++)); do
    read -r words seconds < <(orcalog span "$ORCA_LOG" "${MOVE_FROM[i]}" "${MOVE_FROM[i + 1]}")
    printf '%s\n' "${MOVE_ROW[i]} | $words | $seconds | ${MOVE_LATENCY[i]}" >>"$MOVES"
done
e2e_shot "$fight" orca-hardcore
if [[ -n ${SKARNOX_ORCA_MEASURE:-} ]]; then
    e2e_log "measured: $MOVES"
    exit 0
fi
if grep -q 'Commentary' <<<"$(orcalog lines "$ORCA_LOG" "$match_from")"; then
    orca_fail "Orca spoke the commentary log as a focus during the match"
fi
# Three earlier lines re-read, stepping back from the last, then the last again; the focus stays.
recent="${OUTCOMES[*]: -5}"
for i in 1 2 3; do
    press alt+Left
    hear "earlier line $i" 're:.+'
    line=$(orcalog last "$ORCA_LOG")
    [[ $line != alt* && $recent == *"$line"* ]] || orca_fail "Alt+Left $i said \"$line\", not an earlier line"
    e2e_log "re-read: \"$line\""
done
press alt+l
last=${OUTCOMES[-1]}
hear "the last line again" "${last%% Your health*}"
press Tab
hear "the focus where it was" 'Do it! push button.'

# --- 4. Escape leaves the match, as "<-Leave Game" does ---
press Escape
hear_menu "the menu after Escape"
menu=$(e2e_wait_window "$E2E_MENU")
e2e_wait_gone "$fight"

# --- 5. The editor: each box's label and hint, each drop-down's value changed closed, a save ---
press Tab
hear "Editor" 'Editor push button.'
press Return
hear "the editor and its name box" 'Wrestler Editor' 'Wrestler name: text.' \
    'Example: Vance Morrow, don'"'"'t use "" please.'
editor=$(e2e_wait_window "$E2E_EDITOR")
hear_title 'Wrestler Editor'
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
hear_value Down 'Beginner'
hear_value Up 'Jobber'
press Tab
hear "the style drop-down" 'Style: combo box.' 'High Flyier.'
hear_value Down 'Brawler'
hear_value Up 'High Flyier'
press Tab
hear "the finisher box" 'Finisher name: text.' 'Example: The Scorpion Deathlock.'
typed 'The Blackout'
press Tab
hear "the finisher type drop-down" 'Finisher type: combo box.' 'Normal.'
hear_value Down 'Submission'
hear_value Up 'Normal'
press Tab
# The manager name box is disabled while the style is "None", so Tab passes it.
hear "the manager style drop-down" 'Mananger Style: combo box.' 'None.'
# A style opens the name box, which says where it is in the keyboard order.
press Down
hear "a manager style and where the name box is" "Don't make interferences" 'Mananger Name is open, before Mananger Style'
press shift+Tab
hear "the manager name box" 'Mananger Name: text.' 'Before Mananger Style in the Tab order.'
press Tab
hear "the manager style again" 'Mananger Style: combo box.'
hear_value Up 'None'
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

# --- 6. The credits, said as they open, "You Suck" and its message, said once ---
press Down
hear "Editor" 'Editor push button.'
press Down
hear "About" 'About push button.'
press Return
hear "the credits" 'About Skarnox' 'Programmer: "Gorvisk" Skarn Gorvisk.' 'You RULE! push button.'
credits=$(e2e_wait_window "$E2E_CREDITS")
hear_title 'About Skarnox'
press Tab
hear "You Suck" 'You Suck push button.'
press Return
message='Ahhhh! You bastard! Delete this game from your computer RIGHT NOW!'
hear "the You Suck message" 'OK push button.' "$message"
box=$(e2e_wait_window "$E2E_MESSAGE")
sleep 1 # anything more that Orca would say of it
said=$(orcalog lines "$ORCA_LOG" "$ORCA_MARK")
[[ $(grep -cF "$message" <<<"$said") -eq 1 ]] || orca_fail "the message was said more than once: $said"
! grep -q $'\u200b' <<<"$said" || orca_fail "the message was said with its zero-width spaces"
e2e_shot "$box" orca-you-suck
press Return
hear_menu "the menu after the message"
menu=$(e2e_wait_window "$E2E_MENU")

# --- 7. Exit by keyboard ---
press Up
hear "Exit" 'Exit push button.'
press Return
e2e_expect_exit 0
e2e_log "Orca journey passed ($(orcalog count "$ORCA_LOG") utterances, transcript in $TRANSCRIPT, moves in $MOVES)"
