#!/usr/bin/env bash
# W when another program wrote into the image while it was open: refused
# with the reason, the other program's change kept; a second W after one
# that went through finds the image it wrote and writes again, of the same
# program or, from the catalogue, of another.
. "$(dirname "$0")/lib.sh"

MKIMAGE=$(dirname "$KELMOT")/mkimage
[ -x "$MKIMAGE" ] || { echo "SKIPPED: mkimage is not built beside kelmot"; exit 77; }
cd "$WORK"
printf '5 GO SUB 7\n7 PRINT "one"\n9 GO TO 5\n' > one.bas
printf '10 PRINT "two"\n' > two.bas
for f in one two; do zmakebas -r -o $f.raw $f.bas; done
"$MKIMAGE" trd disk.trd -n one one.raw -n two two.raw

start_shell 80 25
run_cmd "$KELMOT disk.trd one"
wait_for '^ +5 GO SUB 7'
renumber_with 100,100 '^ +100 GO SUB 200'
# Meanwhile another kelmot renumbers the other program.
"$KELMOT" --renumber=50,10 --in-place disk.trd two 2> err || fail "the other writer: $(cat err)"
cp disk.trd theirs.trd
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'Not written: it changed on disk since it was opened'
cmp -s theirs.trd disk.trd || fail "the refused W changed the image"
keys q
wait_for 'Leave it anyway\? \(y/n\)'
keys y
expect_clean_terminal

# Opened afresh: W writes (an empty field renumbers by 10,10), and a second
# W writes again over its own image.
run_cmd "$KELMOT disk.trd one"
wait_for '^ +5 GO SUB 7'
renumber_with '' '^ +10 GO SUB 20'
keys W
wait_for 'Write it back into the disk image\?'
keys y
# The other writer's backup is disk.trd~.
wait_for 'Written into disk.trd; the old image kept as disk.trd.~1~'
renumber_with 300,10 '^ +300 GO SUB 310'
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'Written into disk.trd; the old image kept as disk.trd.~2~'
keys q
expect_clean_terminal
"$KELMOT" --print disk.trd two | matches -E '^ +50 PRINT "two"' || fail "the other writer's change was lost"

"$KELMOT" --print disk.trd one | head -1 | matches -E '^ +300 GO SUB 310' || fail "the second W: $("$KELMOT" --print disk.trd one)"

# From the catalogue: one program written back, then another of the same
# disk, in one session; the second finds the image the first wrote.
run_cmd "$KELMOT disk.trd"
wait_for '^#1  one '
keys Enter
wait_for '^ +300 GO SUB 310'
renumber_with 700,10 '^ +700 GO SUB 710'
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'Written into disk.trd'
# The first Esc puts the notice away, the second goes back.
keys Escape
wait_gone 'Written into disk.trd'
keys Escape
wait_for '^#2  two '
keys Down Enter
wait_for '^ +50 PRINT "two"'
renumber_with 900,10 '^ +900 PRINT "two"'
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'Written into disk.trd'
keys F10
expect_clean_terminal
"$KELMOT" --print disk.trd one | head -1 | matches -E '^ +700 GO SUB 710' || fail "the first program of the session was lost"
"$KELMOT" --print disk.trd two | matches -E '^ +900 PRINT "two"' || fail "the second program of the session was not written"
echo "PASS"
