#!/usr/bin/env bash
# Text as a way in, through the real binary: kelmot's own --format=zmakebas
# text opens as the program it was made of (a hidden number that differs
# from its digits, a line above 9999, bytes after the last line), listed
# exactly as the original; zmakebas still makes a tape of the same text;
# plain zmakebas text opens with the numbers the ROM would store, and
# text in zmakebas's labels mode with the line numbers zmakebas -l gives.
# Usage: test_text_input.sh KELMOT MKHOBETA
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKHOBETA=$2

# 10 PRINT 0 (24999 hidden), 10000 STOP, then two stray bytes.
printf '\x00\x0a\x09\x00\xf5\x30\x0e\x00\x00\xa7\x61\x00\x0d\x27\x10\x02\x00\xe2\x0d\x01\x02' > "$WORK/prog.raw"
"$MKHOBETA" -n odd "$WORK/prog.raw" "$WORK/prog.hobeta"
"$KELMOT" --format=zmakebas "$WORK/prog.hobeta" > "$WORK/prog.bas" 2> /dev/null || fail "--format=zmakebas exited with $?"
matches -x '#% number 1 0000A76100' "$WORK/prog.bas" || fail "no note for the hidden number: $(cat "$WORK/prog.bas")"

"$KELMOT" --print --show=numbers,codes "$WORK/prog.hobeta" > "$WORK/from-file" 2> /dev/null
"$KELMOT" --print --show=numbers,codes "$WORK/prog.bas" > "$WORK/from-text" 2> "$WORK/err" ||
    fail "the text did not open: $(cat "$WORK/err")"
diff -u "$WORK/from-file" "$WORK/from-text" >&2 || fail "the text lists otherwise than its program"

zmakebas -o "$WORK/prog.tap" "$WORK/prog.bas" || fail "zmakebas refused the text with notes"

# Typed text: .5 as the ROM stores it, a hidden 7F 7F FF FF FF, which
# zmakebas would make otherwise.
printf '10 PRINT .5\n' > "$WORK/typed.bas"
"$KELMOT" --format=zmakebas "$WORK/typed.bas" > /dev/null 2> "$WORK/typed.err" || fail "plain text did not open"
matches -F 'hidden number .5 is stored as 7F 7F FF FF FF' "$WORK/typed.err" ||
    fail "not the ROM's .5: $(cat "$WORK/typed.err")"

# Not a program line: the line of the text is named, status 1.
printf '10 PRINT 1\n#%% raw 0G\n20 STOP\n' > "$WORK/bad.bas"
status=0
"$KELMOT" --print "$WORK/bad.bas" > /dev/null 2> "$WORK/bad.err" || status=$?
[ "$status" -eq 1 ] || fail "a broken note ended with status $status"
matches -F "bad.bas: line 2 of the text: a broken note" "$WORK/bad.err" || fail "message: $(cat "$WORK/bad.err")"

# zmakebas's labels mode (-l): the same program as zmakebas -l makes of it,
# byte for byte, and its tape lists as zmakebas's does.
printf 'gosub @sub\nprint "back at @here now"\n@here: goto @here\n@sub:\n  border 1: rem @sub here\nreturn\n' > "$WORK/labels.bas"
zmakebas -l -r -o "$WORK/zmakebas-labels.raw" "$WORK/labels.bas" || fail "zmakebas -l refused the text"
"$KELMOT" --format=raw "$WORK/labels.bas" > "$WORK/kelmot-labels.raw" 2> "$WORK/labels.err" ||
    fail "labels-mode text did not open: $(cat "$WORK/labels.err")"
cmp "$WORK/zmakebas-labels.raw" "$WORK/kelmot-labels.raw" >&2 || fail "labels mode makes another program than zmakebas -l"
"$KELMOT" --print "$WORK/labels.bas" | matches -x '   14 GO TO 14' || fail "labels: $("$KELMOT" --print "$WORK/labels.bas")"
if command -v listbasic > /dev/null; then
    zmakebas -l -o "$WORK/zmakebas-labels.tap" "$WORK/labels.bas" || fail "zmakebas -l refused the text"
    "$KELMOT" --format=tap "$WORK/labels.bas" > "$WORK/kelmot-labels.tap" 2> "$WORK/labels.err" ||
        fail "labels-mode text made no tape: $(cat "$WORK/labels.err")"
    listbasic "$WORK/zmakebas-labels.tap" > "$WORK/zmakebas-labels.txt"
    listbasic "$WORK/kelmot-labels.tap" > "$WORK/kelmot-labels.txt"
    diff -u "$WORK/zmakebas-labels.txt" "$WORK/kelmot-labels.txt" >&2 || fail "labels mode lists otherwise than zmakebas -l"
    matches -F '14 GO TO 14' "$WORK/kelmot-labels.txt" || fail "labels: $(cat "$WORK/kelmot-labels.txt")"
else
    skipped "listbasic (fuse-emulator-utils) is not installed: the labels-mode tapes were not listed"
fi
