#!/usr/bin/env bash
# A zip archive of two disks in a real terminal: one catalogue of both
# disks' files, each row naming its disk; a program of the second disk
# opens from it, Esc goes back, F10 leaves the terminal clean.
. "$(dirname "$0")/lib.sh"
needs zip zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM first\n' > one.bas
printf '10 REM second\n20 PRINT "two"\n' > two.bas
zmakebas -r -o one.raw one.bas
zmakebas -r -o two.raw two.bas
"$MKIMAGE" trd a.trd -n first one.raw
"$MKIMAGE" trd b.trd -n second two.raw
zip -q disks.zip a.trd b.trd

start_shell 80 25
run_cmd "$KELMOT disks.zip"
wait_for '^#   File   Name'
row 1 | matches '^zip archive: disks.zip' || fail "title: $(row 1)"
row 3 | matches '^#1  a.trd  first' || fail "first row: $(row 3)"
row 4 | matches '^#2  b.trd  second' || fail "second row: $(row 4)"
keys Down Enter
wait_for '^   20 PRINT "two"'
keys Escape
wait_for '^#   File   Name'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal
echo "PASS"
