# Helpers for end-to-end tests: the real kelmot binary in a real terminal
# (tmux), driven by keys, read back from the pane.
# Sourced by test_*.sh, which are called as: test_x.sh KELMOT SOURCE_DIR
set -euo pipefail

KELMOT=$(realpath "$1")
SRC=$(realpath "$2")
WORK=$(mktemp -d)
SHELLS=0
TMUX_CMD=(tmux -L "kelmot-e2e-$$-0" -f /dev/null)

cleanup() {
    for ((n = 0; n <= SHELLS; n++)); do tmux -L "kelmot-e2e-$$-$n" kill-server 2>/dev/null || true; done
    # A shell that is still going away may write into HOME a moment longer.
    rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; } || true
}
trap cleanup EXIT
# A command that fails under set -e says where, instead of ending silently.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    echo "--- pane ---" >&2
    pane >&2 || true
    exit 1
}

t() { "${TMUX_CMD[@]}" "$@"; }

# start_shell COLS ROWS [TERM]: a plain shell in a fresh pane of that size.
start_shell() {
    local cols=$1 rows=$2 term=${3:-tmux-256color}
    # Each shell gets a tmux server of its own: a server being shut down
    # cannot swallow the next session.
    t kill-server 2>/dev/null || true
    SHELLS=$((SHELLS + 1))
    TMUX_CMD=(tmux -L "kelmot-e2e-$$-$SHELLS" -f /dev/null)
    # No history file: a shell killed with its server would write one into
    # $WORK while cleanup removes it.
    t new-session -d -s e2e -x "$cols" -y "$rows" \
        "env -i PATH=$PATH HOME=$WORK HISTFILE= TERM=$term LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile"
    t set-option -g status off
    t set-option -g escape-time 0
    t resize-window -t e2e -x "$cols" -y "$rows" 2>/dev/null || true
    wait_for '^\$'
}

# pane [-e]: the visible pane text (-e keeps colour escapes).
pane() { t capture-pane -p -t e2e "$@"; }

# row N: line N (1-based) of the pane.
row() { pane | sed -n "${1}p"; }

# wait_for REGEX [SECONDS]: until the pane matches.
wait_for() {
    local re=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if pane | grep -qE -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/"
}

# wait_row N REGEX [SECONDS]: until line N of the pane matches.
wait_row() {
    local n=$1 re=$2 limit=${3:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if row "$n" | grep -qE -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/ on line $n"
}

# wait_gone REGEX [SECONDS]: until the pane no longer matches.
wait_gone() {
    local re=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if ! pane | grep -qE -- "$re"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for /$re/ to go"
}

keys() { t send-keys -t e2e "$@"; }

# colours N: the colour runs of row N, "FG,BG*COUNT ..." (see colours.pl).
colours() { t capture-pane -p -e -N -t e2e | perl "$SRC/tests/e2e/colours.pl" "$1"; }

# run_cmd TEXT: types a command line into the shell and presses Enter.
run_cmd() { t send-keys -t e2e -l "$1"; t send-keys -t e2e Enter; }

# run_clean TEXT: clears the pane, waits until only the prompt is left, then
# runs TEXT, so that what the test waits for next cannot be an older run's.
run_clean() {
    local i
    run_cmd clear
    for ((i = 0; i < 200; i++)); do
        [ "$(pane | grep -c .)" = 1 ] && pane | grep -qE '^\$ ?$' && break
        sleep 0.05
    done
    run_cmd "$1"
}

# pane_flag NAME: a tmux format flag of the pane (alternate_on, cursor_flag...).
pane_flag() { t display-message -p -t e2e "#{$1}"; }

# Waits for the shell prompt to come back after the program ends, then
# checks that the terminal is as the shell left it: normal screen, visible
# cursor, keypad and mouse modes off, cooked input with echo.
expect_clean_terminal() {
    wait_for '^\$ ?$' 10
    [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor left hidden"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "cursor keys left in application mode"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
    t send-keys -t e2e -l 'stty -a | tr " " "\n" | grep -xE -- "-?(icanon|echo|isig)" | tr "\n" " "; echo'
    t send-keys -t e2e Enter
    wait_for '^isig icanon echo ?$' 5
}

# last_status: exit status of the last command, printed by the shell once
# its prompt is back. Call it before anything else is typed.
last_status() {
    wait_for '^\$ ?$' 10
    t send-keys -t e2e -l 'echo "status=$?"'
    t send-keys -t e2e Enter
    wait_for '^status=[0-9]+$' 5
    pane | grep -E '^status=[0-9]+$' | tail -1 | cut -d= -f2
}

# save_in_dialog PROMPT NAME: F2, wait for the dialog's PROMPT, type NAME,
# Enter; fails unless the file NAME is then there.
save_in_dialog() {
    keys F2
    wait_for "$1"
    t send-keys -t e2e -l "$2"
    keys Enter
    wait_gone "$1"
    [ -f "$2" ] || fail "no file $2 written"
}
