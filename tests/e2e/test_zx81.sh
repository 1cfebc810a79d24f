#!/usr/bin/env bash
# A ZX81 program in a real terminal: its title row names the ZX81, its
# inverse video characters are drawn in reverse video (the text colour's
# foreground and background exchanged), the variables key shows its
# variables as the ZX81 keeps them, and R says at once that a ZX81
# program is not renumbered (no dialog asks for steps first).
. "$(dirname "$0")/lib.sh"

cd "$WORK"
perl "$SRC/tests/make_zx81_files.pl"

start_shell 80 25
run_cmd "$KELMOT game.p"
wait_for '^NAME: game.p '
row 1 | matches -E 'START LINE: 20 +\[ZX81\]' || fail "title row: $(row 1)"
wait_row 3 '^   10 PRINT "HI GAME"'
# Text is grey on blue (7,4); GAME, in inverse video, blue on grey.
runs=$(colours 3)
echo "$runs" | matches '7,4\*4 4,7\*4 7,4\*' || fail "inverse video not reversed: $runs"
keys v
wait_for '^A = 1 *$'
keys R
wait_for 'Not renumbered: a ZX81 program is not renumbered'
if pane | matches 'Renumber from START,STEP'; then fail "R opened the renumber dialog"; fi
keys F10
expect_clean_terminal 0
echo "PASS"
