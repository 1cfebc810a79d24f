#!/usr/bin/env bash
# --format=asm against Debian's pasmo: the source of a program with code in
# a REM (text before it, two entry points, a quote and a backslash in the
# text) assembles back into the program's bytes; so does a loader on a
# TR-DOS disk, and with PART=1 the CODE file it loads, undocumented
# instructions and all.
# Usage: test_asm_pasmo.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
BIN=$(dirname "$KELMOT")
cd "$WORK"

if ! command -v pasmo > /dev/null; then
    skipped "pasmo is not installed"
    exit 0
fi

# assemble SOURCE PART OUT: pasmo's bytes of one part of the source.
assemble() {
    sed "s/^part\tequ 0$/part\tequ $2/" "$1" > part.asm
    pasmo --bin part.asm "$3" > pasmo.out 2>&1 || fail "pasmo refused part $2 of $1: $(cat pasmo.out)"
}

# The REM's body is at 23872 on TR-DOS: 14 characters of text, then
# ld a,2 / call BORDER / ret at 23886 and xor a / out (254),a / ret at 23892.
cat > rem.bas <<'BAS'
10 REM Load "it" a\\b\{62}\{2}\{205}\{148}\{34}\{201}\{175}\{211}\{254}\{201}\{128}
20 RANDOMIZE USR 23886: RANDOMIZE USR VAL "23892"
30 PRINT "done"
BAS
zmakebas -r -o rem.raw rem.bas
"$BIN/mkhobeta" -n rem rem.raw rem.hobeta
"$KELMOT" --format=asm --print rem.hobeta > rem.asm || fail "--format=asm exited with $?"
matches -x 'usr23886:' rem.asm || fail "no label for the first entry point: $(cat rem.asm)"
matches -x 'usr23892:' rem.asm || fail "no label for the second entry point"
matches -x '	call 02294h	; BORDER' rem.asm || fail "the ROM routine is not named"
assemble rem.asm 0 rem.bin
cmp rem.bin rem.raw || fail "the REM program does not assemble back into its bytes"

# A loader and its CODE file: call / ret / data, then sli b, in f,(c),
# out (c),0, set 1,(ix+5) & ld a,(ix+5), jr back, ret.
printf '10 CLEAR 32767: LOAD "game" CODE\n20 RANDOMIZE USR 32768\n' > loader.bas
zmakebas -r -o loader.raw loader.bas
printf '\xcd\x05\x80\xc9\x41\xcb\x30\xed\x70\xed\x71\xdd\xcb\x05\xcf\x18\xf4\xc9' > game.bin
"$BIN/mkimage" trd game.trd -n loader loader.raw -n game -t C game.bin
"$KELMOT" --format=asm --print game.trd loader > game.asm || fail "--format=asm of the loader exited with $?"
matches -x '; CODE file "game": 18 bytes at 32768' game.asm || fail "no section for the CODE file: $(cat game.asm)"
matches -x '	call l8005' game.asm || fail "the call does not name its label"
assemble game.asm 0 loader.bin
cmp loader.bin loader.raw || fail "the loader does not assemble back into its bytes"
assemble game.asm 1 code.bin
cmp code.bin game.bin || fail "the CODE file does not assemble back into its bytes: $(cat game.asm)"
echo "PASS"
