#!/usr/bin/env bash
# Names from outside never reach the terminal as raw control characters:
# a file name with ESC, BEL, CR and a line feed in the start-up messages,
# and catalogue names with control bytes in --list and the printed
# headings. Valid UTF-8 (a Cyrillic name) stays as it is.
# Called as: test_names.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"

# Any C0 control other than the line feed, DEL, or a C1 control in UTF-8.
# grep's own trouble (status 2) fails the test rather than reading as "none".
has_controls() {
    local status=0
    LC_ALL=C grep -qP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' "$1" || status=$?
    [ "$status" -le 1 ] || fail "grep could not look for control characters in $1"
    [ "$status" = 0 ]
}

# runs ARGS...: kelmot's exit status in $status, its output in out.txt and
# err.txt. A file that cannot be opened ends with 1, not a crash.
runs() {
    status=0
    "$KELMOT" "$@" > out.txt 2> err.txt || status=$?
}

name=$'no\e]2;PWN\a-file\rwith\nlines'
runs "$name"
[ "$status" = 1 ] || fail "a missing file: status $status"
has_controls out.txt && fail "raw control bytes in: $(cat -v out.txt)"
has_controls err.txt && fail "raw control bytes in: $(cat -v err.txt)"
grep -q "Can't open file no" out.txt err.txt || fail "no message: $(cat -v out.txt err.txt)"
[ "$(cat out.txt err.txt | wc -l)" = 1 ] || fail "the message is not one line: $(cat -v out.txt err.txt)"

printf 'garbage' > "$name"
runs -p "$name"
[ "$status" = 1 ] || fail "garbage: status $status"
has_controls err.txt && fail "raw control bytes in: $(cat -v err.txt)"
grep -q "isn't HoBeta Basic file" err.txt || fail "no message: $(cat -v err.txt)"

cyrillic='Программа.hobeta'
runs "$cyrillic"
[ "$status" = 1 ] || fail "a missing file: status $status"
grep -qF "Can't open file $cyrillic" out.txt err.txt || fail "the Cyrillic name was changed: $(cat out.txt err.txt)"

printf '10 PRINT "x"\n' > p.bas
zmakebas -r -o p.raw p.bas
"$MKIMAGE" trd names.trd -n '\x1B[2J\x07\x0D' p.raw -n 'ok' p.raw
# Both files are there, the control bytes of the first's name shown as '?'.
"$KELMOT" --list names.trd > list.txt
has_controls list.txt && fail "raw control bytes in the catalogue: $(cat -v list.txt)"
grep -qE '^#1  \?\[2J\?\? +B ' list.txt || fail "no row of the first file: $(cat -v list.txt)"
grep -qE '^#2  ok +B ' list.txt || fail "no row of the second file: $(cat -v list.txt)"
"$KELMOT" -p names.trd > print.txt
has_controls print.txt && fail "raw control bytes in the printed headings: $(cat -v print.txt)"
grep -qx '== 1 ?\[2J?? ==' print.txt || fail "no heading of the first file: $(cat -v print.txt)"
grep -qx '== 2 ok ==' print.txt || fail "no heading of the second file: $(cat -v print.txt)"
echo "PASS"
