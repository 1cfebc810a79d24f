# Helpers for end-to-end tests: the real kelmot binary in a real terminal
# (tmux), driven by keys, read back from the pane.
# Sourced by test_*.sh, which are called as: test_x.sh KELMOT SOURCE_DIR
#
# Every command line typed with run_cmd or run_clean has its exit status
# checked: by the test (last_status, expect_clean_terminal STATUS) or else,
# at the next command, the next shell or the end of the script, against 0.
# The pane's shell runs with pipefail and writes each command's status and
# text to a file before its prompt, so what is typed afterwards (the
# terminal checks, another command) cannot hide it.
# A check without a tool it needs: needs TOOL and skipped WHY
# (tests/skipping.sh); without tmux nothing here runs.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../skipping.sh"
needs tmux

KELMOT=$(realpath "$1")
SRC=$(realpath "$2")
# LeakSanitizer leaves out the leaks of others listed in tests/lsan.supp.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$SRC/tests/lsan.supp:print_suppressions=0"
WORK=$(mktemp -d)
STATE=$(mktemp -d)  # the harness's own files, out of the tests' way
SHELLS=0
TMUX_CMD=(tmux -L "kelmot-e2e-$$-0" -f /dev/null)
CMD_TEXT=""  # the last command line typed with run_cmd
CMD_SEQ=0    # how many there were; names the mark that its status was checked
CMD_FROM=0   # how many statuses the shell had written when it was typed

cleanup() {
    local status=$?
    if [ "$status" = 0 ] && ! _status_checked; then
        (expect_status 0) || status=1
    fi
    for ((n = 0; n <= SHELLS; n++)); do tmux -L "kelmot-e2e-$$-$n" kill-server 2>/dev/null || true; done
    _remove_sockets
    # A shell that is still going away may write into HOME a moment longer.
    rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; } || true
    rm -rf "$STATE" || true
    local end=0
    skip_status "$status" || end=$?
    exit "$end"
}
trap cleanup EXIT
# Killed (by ctest at its timeout, say): the statuses are not looked at.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# A command that fails under set -e says where, instead of ending silently.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

# matches GREP-ARGS...: grep -q for the end of a pipeline. grep -q stops
# reading at the first match, and under pipefail the writer's SIGPIPE then
# fails the whole pipeline (bash's echo writes line by line), so this reads
# everything and only throws the matched lines away.
matches() { grep "$@" > /dev/null; }
fail() {
    echo "FAIL: $*" >&2
    echo "--- pane ---" >&2
    pane >&2 || true
    exit 1
}
. "$(dirname "${BASH_SOURCE[0]}")/../same_output.sh"

t() { "${TMUX_CMD[@]}" "$@"; }

# start_shell COLS ROWS [TERM]: a plain shell in a fresh pane of that size.
start_shell() {
    local cols=$1 rows=$2 term=${3:-tmux-256color}
    _check_last_command
    # Each shell gets a tmux server of its own: a server being shut down
    # cannot swallow the next session.
    t kill-server 2>/dev/null || true
    SHELLS=$((SHELLS + 1))
    TMUX_CMD=(tmux -L "kelmot-e2e-$$-$SHELLS" -f /dev/null)
    CMD_SEQ=$((CMD_SEQ + 1)) CMD_TEXT="" CMD_FROM=0
    _mark_status_checked
    _write_shell_rc
    # No history file: a shell killed with its server would write one into
    # $WORK while cleanup removes it.
    t new-session -d -s e2e -x "$cols" -y "$rows" \
        "env -i PATH=$PATH HOME=$WORK HISTFILE= TERM=$term LANG=C.UTF-8 bash --noprofile --rcfile $STATE/rc -i"
    _watch_script
    t set-option -g status off
    t set-option -g escape-time 0
    t resize-window -t e2e -x "$cols" -y "$rows" 2>/dev/null || true
    wait_for '^\$'
}

# The pane's shell: the prompt "$ ", pipefail (the status of a pipeline is
# its last failing command's), each command's status and text written to
# $STATE/status.N, and the sanitizers' options of the test's environment.
_write_shell_rc() {
    local v
    cat > "$STATE/rc" <<EOF
PS1='\$ '
set -o pipefail
PROMPT_COMMAND='printf "%s\\t%s\\n" "\$?" "\$(history 1)" >> $STATE/status.$SHELLS'
EOF
    for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!v+x}" ] || printf 'export %s=%q\n' "$v" "${!v}" >> "$STATE/rc"
    done
}

# A tmux server outlives the script that started it (it is a daemon), also
# when ctest kills the script at its timeout. A job of the server itself
# waits for the script to go, then ends the server and removes the files.
_watch_script() {
    t run-shell -b "while kill -0 $$ 2>/dev/null; do sleep 1; done; \
        rm -rf '$WORK' '$STATE'; tmux -L kelmot-e2e-$$-$SHELLS kill-server; \
        rm -f '$(_socket_dir)/kelmot-e2e-$$-$SHELLS'"
}

# tmux leaves its socket behind when its server ends.
_socket_dir() { echo "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"; }
_remove_sockets() { rm -f "$(_socket_dir)/kelmot-e2e-$$-"*; }

# pane [-e]: the visible pane text (-e keeps colour escapes).
pane() { t capture-pane -p -t e2e "$@"; }

# row N: line N (1-based) of the pane.
row() { pane | sed -n "${1}p"; }

# wait_for REGEX [SECONDS]: until the pane matches.
wait_for() {
    local re=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if pane | matches -E -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/"
}

# wait_row N REGEX [SECONDS]: until line N of the pane matches.
wait_row() {
    local n=$1 re=$2 limit=${3:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if row "$n" | matches -E -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/ on line $n"
}

# wait_gone REGEX [SECONDS]: until the pane no longer matches.
wait_gone() {
    local re=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if ! pane | matches -E -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/ to go"
}

keys() { t send-keys -t e2e "$@"; }
# renumber_with STEPS SHOWN: R, STEPS typed in its field (none: the field
# left empty), Enter, and waits for SHOWN (a pattern) in the listing.
renumber_with() {
    keys R
    wait_for 'Renumber from START,STEP'
    [ -z "$1" ] || t send-keys -t e2e -l "$1"
    keys Enter
    wait_for "$2"
}

# colours N: the colour runs of row N, "FG,BG*COUNT ..." (see colours.pl).
colours() { t capture-pane -p -e -N -t e2e | perl "$SRC/tests/e2e/colours.pl" "$1"; }

# run_cmd TEXT: types a command line into the shell and presses Enter. The
# command before it must have ended, its status checked or 0.
run_cmd() {
    _check_last_command
    CMD_SEQ=$((CMD_SEQ + 1)) CMD_TEXT=$1
    CMD_FROM=$(_status_lines)
    _type_line "$1"
}

# run_clean TEXT: clears the pane, waits until only the prompt is left, then
# runs TEXT, so that what the test waits for next cannot be an older run's.
run_clean() {
    local i
    _type_line clear
    for ((i = 0; i < 200; i++)); do
        [ "$(pane | grep -c .)" = 1 ] && pane | matches -E '^\$ ?$' && break
        sleep 0.05
    done
    run_cmd "$1"
}

# A line typed for the harness's own needs, its status not looked at.
_type_line() { t send-keys -t e2e -l "$1"; t send-keys -t e2e Enter; }

_status_lines() { if [ -f "$STATE/status.$SHELLS" ]; then wc -l < "$STATE/status.$SHELLS"; else echo 0; fi; }

# last_status: the exit status of the last command typed with run_cmd or
# run_clean, once the shell has it (it waits up to 10 seconds for the
# command to end). Whatever was typed after that command does not matter.
last_status() {
    local i status
    for ((i = 0; i < 200; i++)); do
        if status=$(_recorded_status); then
            _mark_status_checked
            echo "$status"
            return 0
        fi
        sleep 0.05
    done
    fail "'$CMD_TEXT' did not end: no exit status"
}

# The status the shell wrote for CMD_TEXT after CMD_FROM; fails while there
# is none.
_recorded_status() {
    [ -f "$STATE/status.$SHELLS" ] || return 1
    WANT=$CMD_TEXT awk -F '\t' -v from="$CMD_FROM" '
        function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
        NR > from {
            text = $0; sub(/^[^\t]*\t *[0-9]+\*? +/, "", text)
            if (trim(text) == trim(ENVIRON["WANT"])) { print $1; found = 1; exit }
        }
        END { exit !found }' "$STATE/status.$SHELLS"
}

_mark_status_checked() { : > "$STATE/checked.$CMD_SEQ"; }
_status_checked() { [ "$CMD_SEQ" = 0 ] || [ -f "$STATE/checked.$CMD_SEQ" ]; }

# expect_status STATUS: the last command ended with exactly STATUS.
expect_status() {
    local status
    status=$(last_status) || exit 1
    [ "$status" = "$1" ] || fail "'$CMD_TEXT' ended with status $status, not $1"
}

# A command whose status the test did not look at must have ended with 0.
_check_last_command() { _status_checked || expect_status 0; }

# pane_flag NAME: a tmux format flag of the pane (alternate_on, cursor_flag...).
pane_flag() { t display-message -p -t e2e "#{$1}"; }

# expect_clean_terminal [STATUS]: waits for the shell prompt to come back
# after the program ends and checks that the last command ended with STATUS
# (0 unless given; a status the test has already checked is not checked
# again unless STATUS is given), then that the terminal is as the shell left
# it: normal screen, visible cursor, keypad and mouse modes off, cooked
# input with echo.
expect_clean_terminal() {
    wait_for '^\$ ?$' 10
    if [ $# -gt 0 ]; then expect_status "$1"; else _check_last_command; fi
    [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor left hidden"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "cursor keys left in application mode"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
    _type_line 'stty -a | tr " " "\n" | grep -xE -- "-?(icanon|echo|isig)" | tr "\n" " "; echo'
    wait_for '^isig icanon echo ?$' 5
}

# type_in_save_dialog NAME [PROMPT]: F2, wait for the dialog's PROMPT
# ("Save file as:" by default), type NAME, Enter; whatever comes of it.
type_in_save_dialog() {
    keys F2
    wait_for "${2:-Save file as:}"
    t send-keys -t e2e -l "$1"
    keys Enter
}

# save_in_dialog PROMPT NAME: the same, and fails unless the dialog goes
# and the file NAME is then there.
save_in_dialog() {
    type_in_save_dialog "$2" "$1"
    wait_gone "$1"
    [ -f "$2" ] || fail "no file $2 written"
}
