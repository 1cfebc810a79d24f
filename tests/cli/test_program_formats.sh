#!/usr/bin/env bash
# The program formats through the real binary: the tape of a HoBeta program
# is the tape zmakebas makes of its text (header, data and checksums byte
# for byte) and Debian's listbasic lists it; the HoBeta, +3DOS and raw
# forms read back as the same program; they go to --save as to a pipe;
# several programs at once are refused.
# Usage: test_program_formats.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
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
# A program longer than 16-bit lengths can say is refused by every program
# format, not written with its lengths wrapped; a ZX81 .p holds none of it.
awk 'BEGIN { for (n = 1; n <= 7000; n++) printf "%d REM a line of text to fill the memory\n", n }' > big.bas
for format in tap hobeta plus3dos raw p; do
    status=0
    "$KELMOT" --format=$format big.bas > big.out 2> err || status=$?
    [ "$status" = 1 ] || fail "--format=$format of a 280K program ended with $status: $(cat err)"
    [ ! -s big.out ] || fail "--format=$format wrote $(stat -c %s big.out) bytes of a program too long for it"
    case $format in
        p) matches -F "kelmot: --format=p: only a ZX81 program is written as a .p file" err ;;
        hobeta) matches -F "kelmot: --format=hobeta: the program and its variables take 273,000 bytes; a TR-DOS file (255 sectors) holds at most 65,280" err ;;
        *) matches -E "kelmot: --format=$format: the program and its variables take 273,000 bytes; .* holds at most 65,535$" err ;;
    esac || fail "--format=$format refused with: $(cat err)"
done
# A line over 65,535 bytes is refused where the text is read.
perl -e 'print "10 REM ", "x" x 100000, "\n20 GO TO 10\n"' > long.bas
status=0
"$KELMOT" --format=tap long.bas > /dev/null 2> err || status=$?
[ "$status" = 1 ] || fail "a 100,000-byte line ended with $status"
matches -F "line 1 of the text: the line takes 100,002 bytes tokenised; a BASIC line holds at most 65,535" err ||
    fail "the long line: $(cat err)"

# Autostart line 0 is an autostart in every file: the Spectrum runs the
# program from its start. It stays one through every format, and --list
# shows it.
printf '10 PRINT "zero"\n20 GO TO 10\n' > zero.bas
zmakebas -a 0 -n zero -o zero.tap zero.bas
"$KELMOT" --list zero.tap | matches -E '^#1  zero +B +[0-9]+ +[0-9]+ +0$' || fail "--list: $("$KELMOT" --list zero.tap)"
# tape header and +3DOS header: the parameter at 14 and 18 of them; TR-DOS:
# the trailer 80 AA 00 00 behind the program.
"$KELMOT" --format=plus3dos zero.tap > zero.p3 || fail "--format=plus3dos"
[ "$(od -An -tx1 -j18 -N2 zero.p3 | tr -d ' ')" = 0000 ] || fail "+3DOS autostart: $(od -An -tx1 -j18 -N2 zero.p3)"
"$KELMOT" --list zero.p3 | matches -E ' 0$' || fail "--list of the +3DOS file: $("$KELMOT" --list zero.p3)"
"$KELMOT" --format=tap zero.p3 > back.tap || fail "--format=tap of the +3DOS file"
# (The tape block's length and flag, the header's type and name come first.)
[ "$(od -An -tx1 -j16 -N2 back.tap | tr -d ' ')" = 0000 ] || fail "tape autostart: $(od -An -tx1 -j16 -N2 back.tap)"
cmp -s <(tail -c +24 zero.tap) <(tail -c +24 back.tap) || fail "the tape's data block is not zmakebas's"
"$KELMOT" --format=hobeta zero.p3 > zero.hobeta || fail "--format=hobeta"
size=$(od -An -tu2 -j9 -N2 zero.hobeta | tr -d ' ')
[ "$(od -An -tx1 -j$((17 + size)) -N4 zero.hobeta | tr -d ' ')" = 80aa0000 ] || fail "the HoBeta file's trailer"
"$KELMOT" --list zero.hobeta | matches -E ' 0$' || fail "--list of the HoBeta file: $("$KELMOT" --list zero.hobeta)"
echo "PASS"
