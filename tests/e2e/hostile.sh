#!/usr/bin/env bash
# A hostile roster beside the real game: the case name picks the file (see make_roster). Guards
# that the game survives Match (and, for a damaged file, the editor's Save), tells the player what
# is wrong where something is, keeps working afterwards, and never changes the file.
source "$(dirname "$0")/lib.sh"
E2E_CASE=$1

# What each case expects:
#   match_message  yes: "Match" must bring a message first; no: it must not; any: either is fine
#   after_match    the screen shown once any message is dismissed: menu, setup or either
#   fight          yes: OK on the setup screen must start the match (or say why not); no: Back
#   save           yes: the editor's Save must be refused with a message (the file is damaged, or
#                  cannot take it); saved: it must go through without a message, adding exactly the
#                  record typed
fight=yes
case "$E2E_CASE" in
huge-name) match_message=any after_match=either save=no fight=no ;;
huge-name-match) match_message=any after_match=either save=no ;;
nul-bytes) match_message=yes after_match=setup save=yes ;;
binary) match_message=yes after_match=either save=yes ;;
directory) match_message=yes after_match=menu save=yes ;;
million-records) match_message=no after_match=setup save=no ;;
long-line) match_message=yes after_match=setup save=yes ;;
empty-line) match_message=yes after_match=setup save=yes ;;
dev-null | fifo) match_message=yes after_match=menu save=yes ;;
size-limit) match_message=no after_match=setup save=yes E2E_FILE_SIZE_LIMIT_KIB=2 ;;
hostile-note) match_message=no after_match=setup save=saved ;;
*) e2e_fail "unknown case $E2E_CASE" ;;
esac

record() { printf '%s\r\n' "$@"; }
# Writes the hostile roster of this case to $1.
make_roster() {
    local file=$1
    case "$E2E_CASE" in
    huge-name | huge-name-match) # one whole record whose name is a single 50 MB line, then the starter roster; the
        # name sorts first, so the setup screen offers it as the player
        {
            head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' 'A'
            printf '\r\n'
            record Huge 300 "6'1" 1 1 'Long Drop' 0 0 ''
            cat "$E2E_STARTER_ROSTER"
        } >"$file"
        ;;
    nul-bytes) # the starter roster, a whole record with NULs inside its lines, then 4 KB of NULs
        {
            cat "$E2E_STARTER_ROSTER"
            printf 'Nul\0Man\r\nN\0M\r\n3\0\r\n\0\r\n1\r\n2\r\n\0\0\0\r\n0\r\n0\r\n\r\n'
            head -c 4096 /dev/zero
        } >"$file"
        ;;
    binary) # every byte value, over and over, 1 MB: stray CR and LF, no CR LF, no line end at the end
        local all='' i
        for i in {0..255}; do all+=$(printf '\\x%02x' "$i"); done
        # shellcheck disable=SC2059 # the format is the escapes of every byte value
        printf "$all" >"$file"
        for i in {1..12}; do
            cat "$file" "$file" >"$file.2"
            mv "$file.2" "$file"
        done
        ;;
    directory) mkdir "$file" ;; # an empty folder where the roster should be
    long-line) # the starter roster, then a record whose abbreviation is one byte longer than 1 MiB
        {
            cat "$E2E_STARTER_ROSTER"
            printf 'Too Long\r\n'
            head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' 'L'
            printf '\r\n'
            record 300 "6'1" 1 1 'Long Drop' 0 0 ''
        } >"$file"
        ;;
    empty-line) # the starter roster and a stray empty line after it
        { cat "$E2E_STARTER_ROSTER" && printf '\r\n'; } >"$file" ;;
    dev-null) ln -s /dev/null "$file" ;;
    fifo) mkfifo "$file" ;;
    size-limit) # the starter roster and a padding record, 2040 bytes in all: a save passes a 2 KiB limit
        local rest name
        rest=$(record P 300 "6'1" 1 1 Drop 0 0 '' | wc -c)
        name=$((2040 - $(wc -c <"$E2E_STARTER_ROSTER") - rest - 2))
        {
            cat "$E2E_STARTER_ROSTER"
            head -c "$name" /dev/zero | tr '\0' 'P'
            printf '\r\n'
            record P 300 "6'1" 1 1 Drop 0 0 ''
        } >"$file"
        ;;
    hostile-note) cp "$E2E_STARTER_ROSTER" "$file" ;; # and a note beside it, see make_note
    million-records) # 1,000,000 whole records, 10,000,000 lines
        awk 'BEGIN { for (i = 1; i <= 1000000; i++)
                printf "Wrestler %07d\r\nW%d\r\n300\r\n6ft\r\n2\r\n1\r\nDrop %d\r\n0\r\n0\r\n\r\n", i, i, i }' >"$file"
        ;;
    esac
}

fingerprint() {
    if [[ -d $1 ]]; then
        echo "directory with $(find "$1" -mindepth 1 | wc -l) entries"
    elif [[ -L $1 ]]; then
        echo "link to $(readlink "$1")"
    elif [[ -p $1 ]]; then
        echo "fifo"
    else
        sha256sum <"$1"
    fi
}

# After a click on window $3 that may hand over: passes any message boxes (saving a picture of each
# and pressing OK) until a screen is shown, and prints "<window id> <screen> <messages passed>", the
# screen being menu, setup, fight or editor. Window $3 itself counts only after a message, as a
# screen may stay open under its message.
follow() {
    local shot_name=$1 timeout=$2 from=$3 messages=0 id title
    local deadline=$((SECONDS + timeout))
    while true; do
        e2e_game_alive || e2e_fail "the game ended while $shot_name was awaited"
        id=$(e2e_windows "$E2E_MESSAGE|$E2E_MENU|$E2E_SETUP|$E2E_FIGHT|$E2E_EDITOR" | grep -vx "$from" | head -n 1 || true)
        ((messages == 0)) || [[ -n $id ]] || id=$(e2e_windows ".*" | grep -x "$from" || true)
        if [[ -n $id ]]; then
            title=$(xdotool getwindowname "$id")
            case "$title" in
            WinSkarnox)
                messages=$((messages + 1))
                e2e_shot "$id" "hostile-$E2E_CASE-$shot_name-message" >&2
                e2e_dismiss "$id"
                continue
                ;;
            WinSkarnox:*) echo "$id menu $messages" ;;
            Match) echo "$id setup $messages" ;;
            Exploding*) echo "$id fight $messages" ;;
            *) echo "$id editor $messages" ;;
            esac
            return 0
        fi
        ((SECONDS < deadline)) || e2e_fail "no screen appeared within ${timeout}s after $shot_name"
        sleep 0.1
    done
}

e2e_start_xvfb
roster=$E2E_DIR/wrs.dat
make_roster "$roster"
e2e_log "roster made: $(du -sh "$roster" | cut -f1)"
e2e_install_game "$roster"
roster=$E2E_GAME_DIR/wrs.dat
if [[ $E2E_CASE == hostile-note ]]; then
    # The old note's form with impossible numbers: trusted, it cut the roster to nothing.
    printf '%s 0 999999\n' "$(stat -c %i "$roster")" >"$roster.saving"
fi
before=$(fingerprint "$roster")
e2e_start_game

menu=$(e2e_wait_window "$E2E_MENU" 30)
e2e_menu_entry "$menu" Match
read -r shown screen messages < <(follow match 90 "$menu")
e2e_log "Match: $messages message(s), then the $screen"
case "$match_message" in
yes) ((messages > 0)) || e2e_fail "Match opened the $screen without saying what is wrong" ;;
no) ((messages == 0)) || e2e_fail "Match showed a message for a sound roster" ;;
esac
[[ $screen == "$after_match" || ($after_match == either && $screen =~ ^(menu|setup)$) ]] ||
    e2e_fail "Match ended on the $screen, expected: $after_match"

if [[ $screen == setup && $fight == no ]]; then
    e2e_shot "$shown" "hostile-$E2E_CASE-setup"
    e2e_click_control "$shown" 3600 3480 855 255 # Back
elif [[ $screen == setup ]]; then
    # Fight with the wrestlers the setup screen chose, then leave the match.
    e2e_shot "$shown" "hostile-$E2E_CASE-setup"
    e2e_click_control "$shown" 4560 3480 855 255 # OK
    read -r shown screen messages < <(follow ok 90 "$shown")
    e2e_log "OK: $messages message(s), then the $screen"
    if [[ $screen == fight ]]; then
        e2e_shot "$shown" "hostile-$E2E_CASE-fight"
        e2e_click_control "$shown" 5760 4920 1530 240 # "<-Leave Game"
    else
        [[ $screen == menu ]] || e2e_fail "OK ended on the $screen"
    fi
fi
menu=$(e2e_wait_window "$E2E_MENU" 30)
e2e_log "Match survived, back on the menu"

if [[ $save == saved ]]; then
    e2e_menu_entry "$menu" Editor
    editor=$(e2e_wait_window "$E2E_EDITOR")
    e2e_click_control "$editor" 120 360 3135 285
    e2e_type 'Saved Anyway'
    e2e_click_control "$editor" 1920 4920 1335 255 # Save Wrestler
    expected=$({ cat "$E2E_STARTER_ROSTER" && record 'Saved Anyway' '' '' '' 0 0 '' 0 0 ''; } | sha256sum)
    # The record is written, then flushed, then the save's own note is removed: wait for all of it.
    saved() { [[ $(fingerprint "$roster") == "$expected" && ! -e $roster.saving ]]; }
    e2e_until 10 saved || e2e_fail "the save did not add exactly its record and clear the note: $(ls -a "$E2E_GAME_DIR")"
    e2e_windows "$E2E_MESSAGE" | grep -q . && e2e_fail "the save showed a message"
    e2e_click_control "$editor" 1920 5280 1335 255 # Back
    menu=$(e2e_wait_window "$E2E_MENU")
    before=$expected
    e2e_log "Save went through beside the hostile note"
elif [[ $save == yes ]]; then
    e2e_menu_entry "$menu" Editor
    editor=$(e2e_wait_window "$E2E_EDITOR")
    e2e_click_control "$editor" 120 360 3135 285
    e2e_type 'Not Saved'
    e2e_click_control "$editor" 1920 4920 1335 255 # Save Wrestler
    box=$(e2e_wait_window "$E2E_MESSAGE" 60)
    e2e_shot "$box" "hostile-$E2E_CASE-save-message"
    e2e_dismiss "$box"
    e2e_wait_window "$E2E_EDITOR" >/dev/null
    e2e_click_control "$editor" 1920 5280 1335 255 # Back
    menu=$(e2e_wait_window "$E2E_MENU")
    e2e_log "Save was refused with a message"
fi

[[ $(fingerprint "$roster") == "$before" ]] || e2e_fail "the roster changed: was $before, is $(fingerprint "$roster")"
e2e_menu_entry "$menu" Exit
e2e_expect_exit 0
e2e_log "hostile roster $E2E_CASE passed"
