#!/usr/bin/env bash
# Signals in a real terminal: Ctrl-C quits like Esc; SIGTERM, SIGHUP, SIGQUIT
# and a crash end the program with the terminal restored; Ctrl-Z suspends
# with the terminal restored and the screen comes back whole on resume.
. "$(dirname "$0")/lib.sh"
needs pgrep

sample="$SRC/samples/tour.hobeta"
title='^NAME: tour    \.B'

open_viewer() {
    start_shell 80 25
    run_cmd "$KELMOT $sample"
    wait_for "$title"
}

viewer_pid() { pgrep -n -f "^$KELMOT $sample\$"; }

# Ctrl-C: the ordinary way out.
open_viewer
keys C-c
expect_clean_terminal 0

# Signals from outside, and a crash.
for sig in TERM HUP QUIT SEGV; do
    open_viewer
    kill -s "$sig" "$(viewer_pid)"
    status=$(last_status)
    if [ "$sig" = SEGV ]; then
        # A sanitizer build reports the crash and exits its own way.
        [ "$status" != 0 ] || fail "status after SIGSEGV is 0"
    else
        [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "status after SIG$sig is $status"
    fi
    expect_clean_terminal
done

# Ctrl-Z and fg.
open_viewer
keys Down Down
wait_for '^   20 PRINT AT'
before=$(pane)
keys C-z
wait_for 'Stopped'
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden while suspended"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on while suspended"
expect_status $((128 + $(kill -l TSTP)))
run_cmd "fg"
wait_for "$title"
[ "$(pane_flag mouse_sgr_flag)" = 1 ] || fail "mouse reporting not back after fg"
[ "$(pane)" = "$before" ] || fail "the screen did not come back whole after fg"
keys Down
wait_for '^   30 LET score'
keys Escape
expect_clean_terminal
echo "ok"
