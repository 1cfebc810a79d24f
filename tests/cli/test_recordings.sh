#!/usr/bin/env bash
# Recordings of a tape of two real programs (zmakebas, tape2wav), degraded
# by sox as real cassettes are: each case says which blocks are read whole
# and which are named damaged, and where audio2tape reads the recording,
# kelmot reads at least as many blocks whole.
# Usage: test_recordings.sh KELMOT
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/sound_lib.sh"
KELMOT=$1
needs zmakebas tape2wav sox soxi audio2tape tapeconv python3 awk
make_tape
tape2wav "$WORK/tape.tap" "$WORK/tape.wav"
tape2wav -r 22050 "$WORK/tape.tap" "$WORK/tape22.wav"
"$KELMOT" --list "$WORK/tape.tap" | tail -n +2 > "$WORK/tap.list"
"$KELMOT" --print "$WORK/tape.tap" > "$WORK/tap.print"

# whole_case NAME REC: every block of REC read whole, the listing as the
# tape's, status 0 and not a word on standard error.
whole_case() {
    local name=$1 rec=$2 a2t
    "$KELMOT" --list "$rec" > "$WORK/list" 2> "$WORK/err" || fail "$name: --list failed: $(cat "$WORK/err")"
    [ ! -s "$WORK/err" ] || fail "$name: damage told of a recording read whole: $(cat "$WORK/err")"
    head -1 "$WORK/list" | matches -x "recording, 2 files" || fail "$name: $(head -1 "$WORK/list")"
    tail -n +2 "$WORK/list" | files_of | diff "$WORK/tap.list" - || fail "$name: the catalogue differs from the tape's"
    [ "$(tail -n +3 "$WORK/list" | grep -c ': whole; [0-9]* at [0-9.]* s: whole$')" = 2 ] ||
        fail "$name: blocks not listed whole: $(cat "$WORK/list")"
    "$KELMOT" --print "$rec" | diff "$WORK/tap.print" - || fail "$name: the listing differs from the tape's"
    a2t=$(whole_blocks_of_audio2tape "$rec")
    [ "$a2t" -le 4 ] || fail "$name: audio2tape read $a2t blocks of 4"
    echo "$name: kelmot 4 whole, audio2tape $a2t"
}

whole_case "clean, 44.1 kHz 8-bit (tape2wav's own)" "$WORK/tape.wav"
whole_case "22 kHz 8-bit" "$WORK/tape22.wav"
for kind in clean16 inverted fast6 slow6 wow hiss20 hiss14 level30 dc; do
    degrade "$WORK/tape.wav" "$kind" "$WORK/$kind.wav"
    whole_case "$kind" "$WORK/$kind.wav"
done

# A 5 ms dropout inside the second program's data block (block 4): that
# block alone is damaged, at the bytes about the dropout, and the lines
# they fall in are named; the rest is read whole and printed.
degrade "$WORK/tape.wav" dropout "$WORK/dropout.wav" 19.3
status=0
"$KELMOT" --list "$WORK/dropout.wav" > "$WORK/list" 2> "$WORK/err" || status=$?
[ "$status" = 1 ] || fail "dropout: --list of a damaged recording gave status $status"
matches -E '^kelmot: [^:]*dropout.wav: block 4 \(at [0-9]+\.[0-9] s\): damaged: pulses out of tolerance at bytes [0-9]+-[0-9]+$' "$WORK/err" ||
    fail "dropout: $(cat "$WORK/err")"
matches -E '^kelmot: [^:]*dropout.wav: second: lines? [0-9]+(-[0-9]+)? may be damaged$' "$WORK/err" || fail "dropout: no damaged lines named: $(cat "$WORK/err")"
[ "$(grep -c damaged: "$WORK/err")" = 1 ] || fail "dropout: blocks 1 to 3 were read whole: $(cat "$WORK/err")"
status=0
"$KELMOT" --print "$WORK/dropout.wav" demo > "$WORK/demo.print" 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "dropout: --print gave $status while a block of the tape stayed damaged"
"$KELMOT" --print "$WORK/tape.tap" demo | diff - "$WORK/demo.print" || fail "dropout: the whole program's listing differs"
status=0
"$KELMOT" --find PRINT "$WORK/dropout.wav" > /dev/null 2>&1 || status=$?
[ "$status" = 0 ] || fail "dropout: --find gave $status for a match (grep's status)"
echo "dropout: block 4 named damaged, the rest whole; audio2tape $(whole_blocks_of_audio2tape "$WORK/dropout.wav") whole"

# Two takes damaged in different places make one whole tape.
degrade "$WORK/tape.wav" dropout "$WORK/take2.wav" 20.0
"$KELMOT" --takes "$WORK/dropout.wav" "$WORK/take2.wav" --print second > "$WORK/merged.print" 2> "$WORK/err" ||
    fail "takes: status $?: $(cat "$WORK/err")"
"$KELMOT" --print "$WORK/tape.tap" second | diff - "$WORK/merged.print" || fail "takes: the merged program differs"
matches -E ': block 4 \(at [0-9.]+ s\): from takes 1 and 2$' "$WORK/err" || fail "takes: $(cat "$WORK/err")"
matches -E ': block 1 \(at [0-9.]+ s\): from take 1$' "$WORK/err" || fail "takes: $(cat "$WORK/err")"
! matches damaged "$WORK/err" || fail "takes: $(cat "$WORK/err")"
# Both takes in one recording, one after the other.
sox -D "$WORK/dropout.wav" "$WORK/take2.wav" "$WORK/both.wav"
"$KELMOT" --list "$WORK/both.wav" > "$WORK/list" 2> "$WORK/err" || fail "one file, two takes: status $?: $(cat "$WORK/err")"
tail -n +2 "$WORK/list" | files_of | diff "$WORK/tap.list" - || fail "one file, two takes: the catalogue differs"
matches -E ': block 4 \(at [0-9.]+ s\): from takes 1 and 2$' "$WORK/err" || fail "one file, two takes: $(cat "$WORK/err")"
# kelmot A B keeps its meaning: FILE and PROGRAM.
"$KELMOT" --print "$WORK/tape.wav" second | diff - <("$KELMOT" --print "$WORK/tape.tap" second) || fail "FILE PROGRAM"

# CSW made by tapeconv lists as its tape does.
tapeconv "$WORK/tape.tap" "$WORK/tape.csw"
"$KELMOT" --list "$WORK/tape.csw" | tail -n +2 | files_of | diff "$WORK/tap.list" - || fail "CSW: the catalogue differs"
echo "CSW: lists as its tape"
