#!/usr/bin/env bash
# The real binary on ZX81 files made here byte by byte, without a
# terminal: --list and --print of a .p file (inverse video between
# guillemets, numbers, variables, the machine code of its first REM
# disassembled from 16509 on), the same program as a .p81 with its name,
# written back as a .p (byte for byte, an autostart at line 0 too) and
# refused by the Spectrum's
# formats; and damaged files: one too short refused with status 1 and one line, one
# cut short printed with what is there, status 1 and what is missing.
# Usage: test_zx81.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1
cd "$WORK"

perl "$(dirname "$0")/../make_zx81_files.pl"

listed=$("$KELMOT" --list game.p)
[ "$(echo "$listed" | head -1)" = "ZX81 file, 1 file" ] || fail "--list heading: $listed"
echo "$listed" | matches '^#1  game.p  B .* 20  ZX81 BASIC$' || fail "--list row: $listed"
"$KELMOT" --list --basic=48 game.p | matches '^#1  game.p  B .* 20$' || fail "--list row with --basic=48"

expected=$(printf '    1 REM Y\xe2\x96\x8cTAN \n   10 PRINT "HI \xc2\xabGAME\xc2\xbb"\n   20 GOTO 10\n   30 RAND USR 16514')
# Each output is taken whole, its status checked (set -e), then compared.
out=$("$KELMOT" --print game.p)
[ "$out" = "$expected" ] || fail "listing: $out"
out=$("$KELMOT" --print --basic=zx81 game.p)
[ "$out" = "$expected" ] || fail "--basic=zx81: $out"
"$KELMOT" --print --show=numbers game.p | matches '^   20 GOTO 10{10.00}$' || fail "hidden number"
# The ZX81's own digits are read: GOTO 10 is a jump to line 10, and its
# hidden number tells no lie; one that says 20 (85 20 00 00 00) does.
out=$("$KELMOT" --xref game.p)
[ "$out" = "10: 20:1" ] || fail "--xref: $out"
out=$("$KELMOT" --audit game.p)
[ -z "$out" ] || fail "--audit: $out"
perl -0777 -pe 's/\x7E\x84\x20/\x7E\x85\x20/' game.p > lie.p
! cmp -s game.p lie.p || fail "lie.p is game.p"
out=$("$KELMOT" --audit lie.p)
[ "$out" = "$(printf '20:1\t10\t20')" ] || fail "--audit of a hidden 20: $out"
"$KELMOT" --print --vars game.p | matches '^A = 1$' || fail "variables: $("$KELMOT" --print --vars game.p)"
disassembly=$("$KELMOT" --print --disassemble game.p)
echo "$disassembly" | matches '^16514 4082  3e 05 .*ld a,005h' || fail "disassembly from 16509: $disassembly"
out=$("$KELMOT" --list named.p81)
[ "$(echo "$out" | sed -n 3p | awk '{print $2}')" = GAME ] || fail ".p81 name: $out"
out=$("$KELMOT" --print named.p81)
[ "$out" = "$expected" ] || fail ".p81 listing: $out"

status=0
"$KELMOT" --print short.p > out 2> err || status=$?
[ "$status" = 1 ] || fail "too short: status $status"
[ "$(cat err)" = "short.p is too short for a ZX81 program: 40 bytes" ] || fail "too short: $(cat err)"
[ ! -s out ] || fail "too short printed a listing"

status=0
"$KELMOT" --print cut.p > out 2> err || status=$?
[ "$status" = 1 ] || fail "cut short: status $status"
[ "$(cat out)" = "$(echo "$expected" | head -1)" ] || fail "cut short listing: $(cat out)"
matches 'data cut short: 128 of' err || fail "cut short message: $(cat err)"

# Written as a .p: the same bytes as the file it came from, also from the
# .p81 with its name; the Spectrum's formats refuse a ZX81 program.
"$KELMOT" --format=p game.p > again.p || fail "--format=p failed"
cmp -s game.p again.p || fail "--format=p changed the file"
# NXTLIN at line 0 is an autostart there: listed, and kept by the .p.
"$KELMOT" --list zero.p | matches '^#1  zero.p  B .* 0  ZX81 BASIC$' || fail "--list of line 0: $("$KELMOT" --list zero.p)"
"$KELMOT" --format=p zero.p > zero.again.p || fail "--format=p of zero.p failed"
cmp -s zero.p zero.again.p || fail "--format=p moved NXTLIN off line 0: $(cmp zero.p zero.again.p)"
"$KELMOT" --format=p --save=unnamed.p named.p81 || fail "--format=p --save failed"
cmp -s game.p unnamed.p || fail "--format=p of the .p81 is not the .p"
for format in tap hobeta plus3dos zmakebas; do
    status=0
    "$KELMOT" --format=$format game.p > out 2> err || status=$?
    [ "$status" = 1 ] || fail "--format=$format of a ZX81 program: status $status"
    [ "$(cat err)" = "kelmot: --format=$format: a ZX81 program is written as a .p file (--format=p), or as raw bytes" ] ||
        fail "--format=$format refusal: $(cat err)"
    [ ! -s out ] || fail "--format=$format wrote something"
done
echo "PASS"
