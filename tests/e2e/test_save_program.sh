#!/usr/bin/env bash
# A program format given when the viewer opens: F2's dialog says "Save tape
# as:", and the file is the tape zmakebas makes of the same text, which
# Debian's listbasic lists. On a terminal, --print of a program format is
# refused with one line and status 2, the terminal as it was.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
printf '10 PRINT "tape": GO SUB 30\n20 STOP\n30 RETURN\n' > prog.bas
zmakebas -a 10 -n prog -o prog.tap prog.bas
"$KELMOT" --format=hobeta prog.tap > prog.hobeta

start_shell 80 25
run_cmd "$KELMOT --format=tap prog.hobeta"
wait_for '^NAME: prog'
save_in_dialog 'Save tape as:' saved.tap
keys q
expect_clean_terminal
cmp -s prog.tap saved.tap || fail "F2 saved another tape: $(cmp prog.tap saved.tap)"
if command -v listbasic > /dev/null; then
    listbasic saved.tap | matches -F 'GO SUB 30' || fail "listbasic listed: $(listbasic saved.tap)"
else
    skipped "listbasic (fuse-emulator-utils) is not installed: the saved tape was not listed"
fi

run_clean "$KELMOT --format=tap --print prog.hobeta"
wait_for "^kelmot: --format=tap writes bytes, not text for a terminal"
expect_status 2
expect_clean_terminal
echo "PASS"
