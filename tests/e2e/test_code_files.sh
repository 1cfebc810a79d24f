#!/usr/bin/env bash
# A loader and the CODE file it loads, on a TR-DOS disk, in a real
# terminal: Tab selects the USR address in the listing, Enter opens the
# CODE file's disassembly there; Tab and Enter follow its CALL; Backspace
# comes back to the entry point, and again to the listing.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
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
echo "PASS"
