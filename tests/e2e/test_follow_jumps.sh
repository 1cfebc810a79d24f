#!/usr/bin/env bash
# Following jumps in a real terminal: Tab selects a target (highlighted),
# Enter brings its line to the top, Backspace comes back; Shift+Tab takes
# the last target, and a missing line says where the program goes on.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
cat > jumps.bas <<'BAS'
10 REM jumps
20 GO SUB 100
30 GO TO 295
40 STOP
100 PRINT "sub"
110 RETURN
300 PRINT "on"
BAS
zmakebas -o jumps.tap jumps.bas

# wait_colours N TEST RUNS: until row N's colour runs are (= RUNS) or are
# not (!= RUNS) the ones given.
wait_colours() {
    local n=$1 op=$2 want=$3 i
    for ((i = 0; i < 200; i++)); do
        [ "$(colours "$n")" "$op" "$want" ] && return 0
        sleep 0.05
    done
    fail "row $n colours $(colours "$n") stayed ${op/!=/=} $want"
}

start_shell 80 25
run_clean "$KELMOT jumps.tap"
wait_row 2 '^   10 REM jumps'
plain=$(colours 3)

# GO SUB 100, highlighted, followed, and back.
keys Tab
wait_colours 3 != "$plain"
keys Enter
wait_row 2 '^  100 PRINT "sub"'
keys BSpace
wait_row 2 '^   10 REM jumps'
# Back where it was, the target followed still selected; Esc lets it go.
wait_colours 3 != "$plain"
keys Escape
wait_colours 3 = "$plain"
wait_row 2 '^   10 REM jumps'

# Shift+Tab: the last target on the screen, GO TO 295, which runs from 300.
keys BTab Enter
wait_row 2 '^  300 PRINT "on"'
wait_row 25 '^no line 295: runs from 300'
keys BSpace
wait_row 2 '^   10 REM jumps'

keys q
expect_clean_terminal
echo "PASS"
