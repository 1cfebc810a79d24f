#!/usr/bin/env bash
# Zip archives of several Spectrum files through the real binary: --list
# names each row's file, the print modes give each program under a heading
# that names its file, --find labels its lines the same way; a file packed
# with gzip inside the archive is unpacked, a zip inside it is named as
# such, and a Spectrum file behind a hundred other files is still found.
# Usage: test_zip_members.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zip zmakebas
KELMOT=$1
MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM one\n' > one.bas
printf '10 REM two\n20 PRINT 2\n' > two.bas
zmakebas -r -o one.raw one.bas
zmakebas -r -o two.raw two.bas
zmakebas -o tape.tap -n tapeprog two.bas
head -c 10 /dev/zero > code.bin
"$MKIMAGE" trd a.trd -n one -a 10 one.raw
"$MKIMAGE" trd b.trd -n two two.raw -n code -t C code.bin
gzip -k tape.tap
zip -q several.zip a.trd b.trd tape.tap.gz

"$KELMOT" --list several.zip > out 2> err || fail "--list: status $?: $(cat err)"
cat > expected <<'LIST'
zip archive, 4 files
#   File         Name        Type  Program  Size  Start
#1  a.trd        one         B           9     9     10
#2  b.trd        two         B          22    22
#3  b.trd        code        C                10  32768
#4  tape.tap.gz  tapeprog    B          22    22
LIST
diff expected out > /dev/null || fail "--list gave $(cat out)"

"$KELMOT" --print several.zip > out 2> err || fail "--print: status $?: $(cat err)"
cat > expected <<'PRINT'
== 1 a.trd: one ==
   10 REM one
== 2 b.trd: two ==
   10 REM two
   20 PRINT 2
== 4 tape.tap.gz: tapeprog ==
   10 REM two
   20 PRINT 2
PRINT
diff expected out > /dev/null || fail "--print gave $(cat out)"

"$KELMOT" --find PRINT several.zip > out 2> err || fail "--find: status $?: $(cat err)"
grep -q '^several.zip:b.trd:two:20: ' out || fail "--find gave $(cat out)"

# A zip inside a zip is not opened, and says so.
zip -q inner.zip a.trd
zip -q outer.zip inner.zip
status=0
"$KELMOT" --list outer.zip > out 2> err || status=$?
[ "$status" = 1 ] || fail "zip in zip: status $status"
[ "$(cat err)" = "outer.zip: inner.zip is a zip archive inside the zip archive, which kelmot doesn't open" ] ||
    fail "zip in zip: said $(cat err)"

# A hundred text files, then the tape.
mkdir notes
for i in $(seq -w 100); do echo "note $i" > "notes/$i.txt"; done
zip -q late.zip notes/*.txt tape.tap
"$KELMOT" --print late.zip > out 2> err || fail "late.zip: status $?: $(cat err)"
printf '   10 REM two\n   20 PRINT 2\n' | cmp -s - out || fail "late.zip printed $(cat out)"
