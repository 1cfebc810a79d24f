#!/usr/bin/env bash
# The other disks and cartridges in a real terminal, under names that say
# nothing: a packed Teledisk TR-DOS disk and a microdrive cartridge open in
# the catalogue, a program opens from it and Esc goes back; a copy-protected
# disk says why in one line and leaves the terminal as it was.
. "$(dirname "$0")/lib.sh"

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM first\n20 PRINT "one"\n' > one.bas
printf '10 REM second\n20 PRINT "two"\n' > two.bas
zmakebas -r -o one.raw one.bas
zmakebas -r -o two.raw two.bas
"$MKIMAGE" td0z teledisk -L PACKED -n first -a 10 one.raw -n second two.raw
"$MKIMAGE" mdr cartridge -L CART -n first -a 10 one.raw -n second two.raw
"$MKIMAGE" fdi protected -P -n first one.raw

for image in teledisk cartridge; do
    start_shell 80 25
    run_cmd "$KELMOT $image"
    wait_for '^#   Name'
    row 3 | grep -q '^#1  first' || fail "$image: first row is '$(row 3)'"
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
wait_for '^protected is a copy-protected disk with no TR-DOS catalogue$'
[ "$(last_status)" = 1 ] || fail "protected disk: status $(last_status)"
expect_clean_terminal
