#!/usr/bin/env bash
# The real binary on +3 files made by mkimage, without a terminal: --list
# and --print of a +3DOS file and a +3 disk, a program picked by name,
# --basic choosing how bytes 163 and 164 print, a wrong header checksum
# refused (status 1, one line) and opened with --force, a NextBASIC
# program's notice on standard error.
# Usage: test_plus3.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
KELMOT=$1
MKIMAGE=$2
cd "$WORK"

# 10 PLAY "a": 20 PRINT "b"
printf '\x00\x0a\x05\x00\xa4"a"\x0d\x00\x14\x05\x00\xf5"b"\x0d' > play.raw
printf '\x00\x0a\x03\x00\x91x\x0d' > next.raw
"$MKIMAGE" p3 play.bas -n play -a 10 play.raw
"$MKIMAGE" p3 bad.bas -x -n play play.raw
"$MKIMAGE" p3 next.bas -n next next.raw
"$MKIMAGE" dsk disk.dsk -l u -d 2 -n PLAY.BAS -a 10 play.raw -n OLD.BAS play.raw

# Each output is taken whole, its status checked (set -e), then compared.
out=$("$KELMOT" --list play.bas)
[ "$(echo "$out" | head -1)" = "+3DOS file, 1 file" ] || fail "--list heading of a +3DOS file: $out"
out=$("$KELMOT" --print play.bas)
[ "$out" = "$(printf '   10 PLAY "a"\n   20 PRINT "b"')" ] || fail "128K keywords: $out"
out=$("$KELMOT" --print --basic=48 play.bas)
[ "$(echo "$out" | head -1)" = '   10 [164]"a"' ] || fail "--basic=48: $out"

listed=$("$KELMOT" --list disk.dsk)
echo "$listed" | matches '^#1  PLAY.BAS  B .* 10$' || fail "disk catalogue: $listed"
echo "$listed" | matches '^#2  OLD.BAS   B .* deleted$' || fail "deleted file: $listed"
out=$("$KELMOT" --print disk.dsk PLAY.BAS)
[ "$(echo "$out" | head -1)" = '   10 PLAY "a"' ] || fail "program picked from the disk: $out"

status=0
"$KELMOT" --print bad.bas > out 2> err || status=$?
[ "$status" = 1 ] || fail "wrong checksum: status $status"
[ "$(cat err)" = "bad.bas has a wrong +3DOS header checksum" ] || fail "wrong checksum message: $(cat err)"
[ ! -s out ] || fail "wrong checksum printed a listing"
"$KELMOT" --force --print bad.bas | matches 'PLAY "a"' || fail "--force did not open it"

"$KELMOT" --print next.bas > out 2> err || fail "a NextBASIC program does not print"
[ ! -s err ] || fail "NextBASIC notice: $(cat err)"
[ "$(cat out)" = "   10 DEFPROC x" ] || fail "NextBASIC listing: $(cat out)"
"$KELMOT" --list next.bas | matches '  NextBASIC$' || fail "--list names the dialect: $("$KELMOT" --list next.bas)"
"$KELMOT" --print --basic=48 next.bas > out 2> err || fail "NextBASIC as 48K BASIC does not print"
[ "$(cat err)" = "kelmot: NextBASIC: extended keywords shown as codes" ] || fail "NextBASIC notice: $(cat err)"
[ "$(cat out)" = "   10 [145]x" ] || fail "NextBASIC listing as 48K BASIC: $(cat out)"

status=0
"$KELMOT" --basic=64 play.bas 2> err || status=$?
[ "$status" = 2 ] && grep -q -- '--basic takes 48, 128, next or zx81' err || fail "--basic=64: status $status, $(cat err)"
echo "PASS"
