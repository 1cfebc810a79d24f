#!/usr/bin/env bash
# A program whose data a disk image has lost, in a real terminal: the
# listing shows what there is, its title row is marked, and the key-bar row
# says what is missing until the next key; an entry with no data at all
# says so instead of an empty listing passing for a whole one. Then F10
# leaves the terminal clean.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
for ((i = 1; i <= 199; i++)); do echo "$((i * 10)) PRINT \"line number $i of a long program\""; done > long.bas
printf '10 REM short\n' > short.bas
zmakebas -r -o long.raw long.bas
zmakebas -r -o short.raw short.bas
# 4,096 bytes of catalogue, then "short" in one sector and "long" in 32.
"$MKIMAGE" trd disk.trd -n short short.raw -n long long.raw
head -c 9000 disk.trd > inside.trd
head -c 4096 disk.trd > before.trd

start_shell 80 25
run_cmd "$KELMOT inside.trd long"
wait_for '^   10 PRINT "line number 1 of a long program"'
wait_row 1 '^NAME: long    \.B   SIZE: 8051   BASIC SIZE: 4648  CUT SHORT$'
wait_row 25 '^data cut short: 4,648 of 8,051 bytes'
# The notice stands until the next key; then the key bar is back.
keys Down
wait_gone 'data cut short'
wait_row 1 'CUT SHORT$'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal

start_shell 80 25
run_cmd "$KELMOT before.trd short"
wait_row 1 '^NAME: short   \.B   SIZE: 11     BASIC SIZE: 0  NO DATA$'
wait_row 25 '^no data in the file'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10 on an entry without data"
expect_clean_terminal
