#!/usr/bin/env bash
# Machine code in a real terminal: line addresses (m), the disassembly of a
# REM line (d) and of a USR call's target (D) with its own keys, Esc back to
# the listing; then the same rows from --print --disassemble.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
# Line 5 calls line 10's REM body: 18 bytes of line 5, then line 10's
# number, length and REM, so the body is at 23867 + 23 = 23890 on TR-DOS.
# The body is ld a,2 / out (254),a / ret.
cat > code.bas <<'BAS'
5 RANDOMIZE USR 23890
10 REM \{62}\{2}\{211}\{254}\{201}
BAS
zmakebas -r -o code.raw code.bas
"$(dirname "$KELMOT")/mkhobeta" -n code code.raw code.hobeta

start_shell 80 25
run_cmd "$KELMOT code.hobeta"
wait_for '^NAME:'

keys m
wait_for '^23867     5 RANDOMIZE USR 23890'
wait_for '^23885    10 REM'

# D: the disassembly where line 5's USR call goes.
keys D
wait_for '^Line 10 REM: 5 bytes at 23890'
wait_for '^23890 5d52  3e 02 +ld a,002h +>\.$'
wait_for '^23892 5d54  d3 fe +out \(0feh\),a'
wait_for '^23894 5d56  c9 +ret'
wait_for 'EscBack'
# Its own keys: the bytes after the program (none here), the REM again.
keys a
wait_for '^No bytes after the program'
keys r
wait_for '^Line 10 REM: 5 bytes at 23890'
keys Escape
wait_for '^23867     5 RANDOMIZE USR 23890'
# d on line 5, which has no REM.
keys d
wait_for '^Line 5 has no REM'
keys Escape
wait_for '^23867     5 RANDOMIZE USR 23890'
keys m
wait_for '^    5 RANDOMIZE USR 23890'

keys q
expect_clean_terminal
[ "$(last_status)" = 0 ] || fail "the viewer did not end with status 0"

# The same rows without a screen, after the listing.
"$KELMOT" --print --disassemble code.hobeta > out.txt || fail "--disassemble exited with $?"
grep -qE '^23890 5d52  3e 02 +ld a,002h +>\.$' out.txt || fail "--disassemble printed: $(cat out.txt)"
grep -qx 'Line 10 REM: 5 bytes at 23890' out.txt || fail "no heading for line 10's REM"
echo "PASS"
