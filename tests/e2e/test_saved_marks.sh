#!/usr/bin/env bash
# CHANGED leaves the title once the program itself is saved: written back
# into its disk image with W, or saved by F2 in a program's format; then
# leaving asks nothing. A text save leaves the mark, so leaving still asks.
. "$(dirname "$0")/lib.sh"

MKIMAGE=$(dirname "$KELMOT")/mkimage
[ -x "$MKIMAGE" ] || { echo "SKIPPED: mkimage is not built beside kelmot"; exit 77; }
cd "$WORK"
printf '5 GO SUB 7\n7 PRINT "middle"\n9 GO TO 5\n' > prog.bas
zmakebas -r -o prog.raw prog.bas
"$MKIMAGE" trd orig.trd -n prog -a 5 prog.raw

start_shell 80 25
# Opens a fresh disk.trd with OPTIONS, renumbers by 100,100: the title
# says CHANGED.
renumbered() {
    cp orig.trd disk.trd
    run_cmd "$KELMOT $* disk.trd"
    wait_for '^ +5 GO SUB 7'
    renumber_with 100,100 '^ +100 GO SUB 200'
    row 1 | matches 'CHANGED' || fail "renumbered, the title says: $(row 1)"
}
# Leaves with q, which must not ask.
leave_unasked() {
    keys q
    expect_clean_terminal
}

renumbered
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'Written into disk.trd'
row 1 | matches 'CHANGED' && fail "written back, the title still says CHANGED: $(row 1)"
leave_unasked

renumbered --format=tap
save_in_dialog 'Save tape as:' saved.tap
row 1 | matches 'CHANGED' && fail "saved as a tape, the title still says CHANGED: $(row 1)"
leave_unasked

renumbered
save_in_dialog 'Save file as:' saved.txt
row 1 | matches 'CHANGED' || fail "a text save took the CHANGED mark away: $(row 1)"
keys q
wait_for 'Leave it anyway\? \(y/n\)'
keys y
expect_clean_terminal
echo "PASS"
