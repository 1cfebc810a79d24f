#!/usr/bin/env bash
# The program formats through the real binary: the tape of a HoBeta program
# is the tape zmakebas makes of its text (header, data and checksums byte
# for byte) and Debian's listbasic lists it; the HoBeta, +3DOS and raw
# forms read back as the same program; they go to --save as to a pipe;
# several programs at once are refused.
# Usage: test_program_formats.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1
cd "$WORK"

cat > prog.bas <<'BAS'
10 LET a=1: DIM b(3)
20 PRINT "hello"; a: GO TO 10
BAS
zmakebas -a 20 -n prog -o prog.tap prog.bas

# From tape to HoBeta and back: the same bytes as zmakebas's tape.
"$KELMOT" --format=hobeta prog.tap > prog.hobeta || fail "--format=hobeta failed"
"$KELMOT" --format=tap prog.hobeta > back.tap || fail "--format=tap failed"
cmp -s prog.tap back.tap || fail "the tape differs from zmakebas's: $(cmp prog.tap back.tap)"
"$KELMOT" --format=tap --save=saved.tap prog.hobeta || fail "--save with --format=tap failed"
cmp -s prog.tap saved.tap || fail "--save wrote another tape"

if command -v listbasic > /dev/null; then
    same_output "listbasic on our tape" 'listbasic prog.tap' 'listbasic back.tap'
    listbasic back.tap | matches -F 'PRINT "hello";a: GO TO 10' || fail "listbasic listed: $(listbasic back.tap)"
else
    skipped "listbasic (fuse-emulator-utils) is not installed"
fi

# Every program format reads back as the same listing, start line included.
for format in hobeta plus3dos tap; do
    "$KELMOT" --format=$format prog.tap > "again.$format" || fail "--format=$format failed"
    same_output "the listing of the $format file" '"$KELMOT" --print prog.tap' '"$KELMOT" --print "again.$format"'
    "$KELMOT" --list "again.$format" | matches -E ' 20$' || fail "no start line 20 in $format: $("$KELMOT" --list "again.$format")"
done
zmakebas -r -o prog.raw prog.bas
"$KELMOT" --format=raw prog.tap > again.raw
# zmakebas -r leaves the variables out; ours has none either.
cmp -s prog.raw again.raw || fail "--format=raw: $(cmp prog.raw again.raw)"

# One program at a time.
cat prog.tap prog.tap > two.tap
status=0
"$KELMOT" --format=tap two.tap > /dev/null 2> err || status=$?
[ "$status" = 1 ] || fail "two programs to one tape ended with $status"
matches -F 'holds several programs; name the one to write' err || fail "two programs: $(cat err)"
"$KELMOT" --format=tap two.tap '#2' > second.tap || fail "the second program by #2"
cmp -s prog.tap second.tap || fail "#2 wrote another tape"
status=0
"$KELMOT" --format=tap --print prog.tap prog.hobeta > /dev/null 2> err || status=$?
[ "$status" = 2 ] || fail "two FILEs ended with $status"
matches -F -- '--format=tap writes one program of one FILE' err || fail "two FILEs: $(cat err)"
echo "PASS"
