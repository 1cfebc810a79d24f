#!/usr/bin/env bash
# A tape's recording as an MP3 at 64 kbit/s, read through libsndfile:
# every block whole, the programs as the tape's. Skipped where sox cannot
# write MP3 (no libsox-fmt-mp3) or libsndfile cannot read it.
# Usage: test_recording_mp3.sh KELMOT
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/sound_lib.sh"
KELMOT=$1
needs zmakebas tape2wav sox soxi
make_tape
tape2wav "$WORK/tape.tap" "$WORK/tape.wav"
sox -D "$WORK/tape.wav" -C 64 "$WORK/tape.mp3" vol 0.5 2> /dev/null || { echo "SKIPPED: sox writes no MP3 here"; exit 77; }
status=0
"$KELMOT" --list "$WORK/tape.mp3" > "$WORK/list" 2> "$WORK/err" || status=$?
if matches "can't load\|none kelmot reads\|not recognised\|unknown format" "$WORK/err"; then
    echo "SKIPPED: libsndfile reads no MP3 here: $(cat "$WORK/err")"
    exit 77
fi
[ "$status" = 0 ] || fail "MP3: status $status: $(cat "$WORK/err")"
[ ! -s "$WORK/err" ] || fail "MP3: $(cat "$WORK/err")"
"$KELMOT" --list "$WORK/tape.tap" | tail -n +2 | diff - <(tail -n +2 "$WORK/list" | files_of) || fail "MP3: the catalogue differs"
"$KELMOT" --print "$WORK/tape.tap" | diff - <("$KELMOT" --print "$WORK/tape.mp3") || fail "MP3: the listing differs"
# FLAC, through the same library.
sox -D "$WORK/tape.wav" "$WORK/tape.flac"
"$KELMOT" --print "$WORK/tape.tap" | diff - <("$KELMOT" --print "$WORK/tape.flac") || fail "FLAC: the listing differs"
echo "MP3 at 64 kbit/s and FLAC: 4 blocks whole"
