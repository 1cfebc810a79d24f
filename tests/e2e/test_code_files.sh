#!/usr/bin/env bash
# A loader and the CODE file it loads, on a TR-DOS disk, in a real
# terminal: Tab selects the USR address in the listing, Enter opens the
# CODE file's disassembly there; Tab and Enter follow its CALL; Backspace
# comes back to the entry point, and again to the listing. A menu loader
# whose two CODE files overlap: each USR call opens the file loaded before
# it, and h shows the hex of the address on top. TR-DOS's REM : LOAD with
# the address in digits places the file there.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
command -v zmakebas > /dev/null || { echo "SKIPPED: zmakebas is not installed"; exit 77; }
cd "$WORK"
printf '10 CLEAR 32767: LOAD "game" CODE\n20 RANDOMIZE USR 32768\n' > loader.bas
zmakebas -r -o loader.raw loader.bas
# call 32773 / ret / a data byte / 32773: ld a,1 / ret
printf '\xcd\x05\x80\xc9\x00\x3e\x01\xc9' > game.bin
"$MKIMAGE" trd game.trd -n loader loader.raw -n game -t C game.bin

start_shell 80 25
run_cmd "$KELMOT game.trd loader"
wait_for '^   20 RANDOMIZE USR 32768'

keys Tab
keys Enter
wait_for '^CODE file "game": 8 bytes at 32768'
wait_for '^ +usr32768:$'
wait_for '^32768 8000  cd 05 80 +call 08005h ; l8005'
wait_for '^32772 8004  00 +defb 000h'
keys Tab
keys Enter
wait_row 2 '^ +l8005:$'
wait_for '^32773 8005  3e 01 +ld a,001h'
keys BSpace
wait_row 2 '^ +usr32768:$'
keys BSpace
wait_for '^   20 RANDOMIZE USR 32768'

keys q
expect_clean_terminal
[ "$(last_status)" = 0 ] || fail "the viewer did not end with status 0"

# Without a screen: the file after the program's own code.
"$KELMOT" --print --disassemble game.trd loader > out.txt || fail "--disassemble exited with $?"
matches -x 'CODE file "game": 8 bytes at 32768' out.txt || fail "no heading for the CODE file: $(cat out.txt)"

# The help (ld a,1 / ret) at 28988, then the game over it from 28000: 16
# bytes of data, ld a,2 / ret at 28016, more data.
printf '10 LOAD "help" CODE 28988\n20 RANDOMIZE USR 28988\n30 IF INKEY$<>"g" THEN GO TO 10\n' > menu.bas
printf '60 LOAD "game" CODE 28000\n70 RANDOMIZE USR 28016\n' >> menu.bas
zmakebas -r -o menu.raw menu.bas
printf '\x3e\x01\xc9' > help.bin
perl -e 'print "\0" x 16, "\x3e\x02\xc9", "\0" x 981' > overlap.bin
"$MKIMAGE" trd menu.trd -n menu menu.raw -n help -t C help.bin -n game -t C overlap.bin

start_shell 80 25
run_cmd "$KELMOT menu.trd menu"
wait_for '^   70 RANDOMIZE USR 28016'
# Line 20's call runs the help that line 10 loaded, not the game of line 60.
keys Tab
keys Enter
wait_row 1 '^CODE file "help": 3 bytes at 28988'
wait_for '^28988 713c  3e 01 +ld a,001h'
keys BSpace
wait_for '^   70 RANDOMIZE USR 28016'
# Tab past line 30's GO TO to line 70's call: the game, opened at 28016.
keys Tab
keys Tab
keys Enter
wait_row 1 '^CODE file "game": 1000 bytes at 28000'
wait_row 2 '^ +usr28016:$'
keys h
wait_row 2 '^28016 6d70  3e 02 c9 00 00 00 00 00 '
keys h
wait_row 2 '^ +usr28016:$'
keys q
expect_clean_terminal
[ "$(last_status)" = 0 ] || fail "the viewer did not end with status 0"

# RANDOMIZE USR 15619: REM : LOAD "game" CODE 25720, as TR-DOS programs
# have it: the digits behind the REM have no hidden number.
perl -e 'my $b = "\xf9\xc015619\x0e\x00\x00\x03\x3d\x00:\xea:\xef\"game\"\xaf25720\x0d";
         print "\x00\x0a", pack("v", length $b), $b' > remload.raw
"$MKIMAGE" trd remload.trd -n loader remload.raw -n game -t C game.bin
"$KELMOT" --print --disassemble remload.trd loader > rem.txt || fail "--disassemble exited with $?"
matches -x 'CODE file "game": 8 bytes at 25720' rem.txt || fail "the file is not at 25720: $(cat rem.txt)"
echo "PASS"
