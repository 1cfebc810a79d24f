#!/usr/bin/env bash
# W in the viewer: an unchanged program writes nothing; the middle program
# of a three-file .trd, renumbered
# with R, written back into the image after a yes. The other programs
# print as before, the old image is kept as FILE~, and leaving no longer
# asks. The same program on a +3 disk (.dsk) is written back as well. A
# program from a tape is not written back, and a notice says so.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE=$(dirname "$KELMOT")/mkimage
[ -x "$MKIMAGE" ] || { echo "SKIPPED: mkimage is not built beside kelmot"; exit 77; }
cd "$WORK"
printf '10 PRINT "first"\n20 GO TO 10\n' > first.bas
printf '5 GO SUB 7\n7 PRINT "middle"\n9 GO TO 5\n' > middle.bas
printf '1 REM last\n2 GO TO 1\n' > last.bas
for f in first middle last; do zmakebas -r -o $f.raw $f.bas; done
"$MKIMAGE" trd disk.trd -n first -a 10 first.raw -n middle -a 7 middle.raw -n last last.raw
cp disk.trd orig.trd
"$MKIMAGE" dsk disk.dsk -n FIRST.BAS -a 10 first.raw -n MIDDLE.BAS -a 7 middle.raw -n LAST.BAS last.raw
for f in first last; do "$KELMOT" --print disk.trd $f > $f.before; done
zmakebas -o prog.tap middle.bas

start_shell 80 25
# Renumbers PROGRAM of IMAGE with R and writes it back with W.
renumber_and_write_back() {
    local image=$1 program=$2
    run_cmd "$KELMOT $image $program"
    wait_for '^ +5 GO SUB 7'
    keys R
    wait_for 'Renumber from START,STEP'
    t send-keys -t e2e -l '100,100'
    keys Enter
    wait_for '^ +100 GO SUB 200'
    keys W
    wait_for 'Write it back into the disk image\?'
    keys y
    wait_for "Written into $image; the old image kept as $image~"
    keys q
    expect_clean_terminal
}
# Written back unchanged: nothing is written, no backup made.
run_cmd "$KELMOT disk.trd first"
wait_for '^ +10 PRINT "first"'
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'disk.trd: nothing to write'
keys q
expect_clean_terminal
[ ! -e disk.trd~ ] || fail "a backup of nothing written"
cmp -s orig.trd disk.trd || fail "nothing to write changed the image"

renumber_and_write_back disk.trd middle
renumber_and_write_back disk.dsk MIDDLE.BAS

run_cmd "$KELMOT prog.tap"
wait_for '^ +5 GO SUB 7'
keys W
wait_for 'Only a program from a TR-DOS \(.trd\) or \+3 \(.dsk\) disk image is written back'
keys q
expect_clean_terminal

cmp -s orig.trd disk.trd~ || fail "the backup is not the old image"
for f in first last; do
    "$KELMOT" --print disk.trd $f > $f.after
    cmp -s $f.before $f.after || fail "$f changed: $(diff $f.before $f.after)"
done
"$KELMOT" --print disk.trd middle > middle.after
matches -x '  200 PRINT "middle"' middle.after || fail "middle lists: $(cat middle.after)"
"$KELMOT" --print disk.dsk FIRST.BAS > first.dsk.after
cmp -s first.before first.dsk.after || fail "FIRST.BAS on the disk prints: $(cat first.dsk.after)"
"$KELMOT" --print disk.dsk MIDDLE.BAS > middle.dsk.after
matches -x '  200 PRINT "middle"' middle.dsk.after || fail "MIDDLE.BAS lists: $(cat middle.dsk.after)"
echo "PASS"
