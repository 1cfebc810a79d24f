#!/usr/bin/env bash
# Disk images and tapes in a real terminal: the catalogue, a program picked
# from it, Esc back to the catalogue with the same program chosen, F10 out;
# a tape with one program opens straight into its listing. The other disks
# and cartridges, under names that say nothing, do the same; a
# disk with no TR-DOS catalogue (copy-protected) says why in one line.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM first\n20 PRINT "one"\n' > one.bas
printf '10 REM second\n20 PRINT "two"\n' > two.bas
zmakebas -r -o one.raw one.bas
zmakebas -r -o two.raw two.bas
zmakebas -a 10 -n tapeprog -o one.tap one.bas
"$MKIMAGE" trd disk.trd -L MYDISK -n first -a 10 one.raw -n second two.raw -n data -t C one.raw
"$MKIMAGE" scl disk.scl -n first one.raw -n second two.raw

for image in disk.trd disk.scl; do
    start_shell 80 25
    run_cmd "$KELMOT $image"
    wait_for '^#   Name'
    row 3 | matches '^#1  first' || fail "$image: first row is '$(row 3)'"
    keys Down Enter
    wait_for '^NAME: second  \.B'
    wait_for '^   10 REM second'
    keys Escape
    wait_for '^#   Name'
    keys Enter
    wait_for '^NAME: second  \.B'
    keys F10
    [ "$(last_status)" = 0 ] || fail "$image: status after F10"
    expect_clean_terminal
done

start_shell 80 25
run_cmd "$KELMOT one.tap"
wait_for '^NAME: tapeprog'
row 1 | matches 'START LINE: 10' || fail "tape title: $(row 1)"
wait_for '^   20 PRINT "one"'
keys q
[ "$(last_status)" = 0 ] || fail "status after q on a tape"
expect_clean_terminal

"$MKIMAGE" td0z teledisk -L PACKED -n first -a 10 one.raw -n second two.raw
"$MKIMAGE" mdr cartridge -L CART -n first -a 10 one.raw -n second two.raw
"$MKIMAGE" fdi protected -P -n first one.raw
for image in teledisk cartridge; do
    start_shell 80 25
    run_cmd "$KELMOT $image"
    wait_for '^#   Name'
    row 3 | matches '^#1  first' || fail "$image: first row is '$(row 3)'"
    keys Down Enter
    wait_for '^NAME: second'
    wait_for '^   20 PRINT "two"'
    keys Escape
    wait_for '^#   Name'
    keys F10
    [ "$(last_status)" = 0 ] || fail "$image: status after F10"
    expect_clean_terminal
done

start_shell 80 25
run_clean "$KELMOT protected"
wait_for '^protected has no TR-DOS catalogue: another DOS or copy-protected$'
[ "$(last_status)" = 1 ] || fail "protected disk: status $(last_status)"
expect_clean_terminal
echo "PASS"
