#!/usr/bin/env bash
# --in-place opens the image's path once, to read it, and locks and reads
# it again through that descriptor: every other file it opens beside the
# image is a new one (the backup, the temporary file that replaces it).
# Skipped where strace is missing or may not trace.
# Usage: test_in_place_opens.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
needs zmakebas strace
KELMOT=$1
MKIMAGE=$2
cd "$WORK"

printf '10 PRINT "one"\n20 GO TO 10\n' > one.bas
zmakebas -r -o one.raw one.bas
"$MKIMAGE" trd COPY.trd -n one one.raw
if ! strace -f -e trace=openat -o trace.txt true 2> err; then
    echo "SKIPPED: strace cannot trace here: $(head -1 err)"
    exit 77
fi
# LeakSanitizer traces the process itself, which it cannot under strace.
if sanitized "$KELMOT"; then export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; fi
strace -f -e trace=openat -o trace.txt "$KELMOT" --renumber=100,10 --in-place COPY.trd one 2> err ||
    fail "--in-place failed: $(cat err)"
# The image by its own name, whatever directory strace shows it in.
opened=$(grep -c 'openat([^"]*"\([^"]*/\)\?COPY\.trd"' trace.txt || true)
[ "$opened" = 1 ] || fail "the image's path was opened $opened times: $(grep COPY trace.txt)"
grep 'openat([^"]*"\([^"]*/\)\?COPY\.trd"' trace.txt | matches 'O_RDONLY' || fail "the image was opened for more than reading"
others=$(grep 'COPY\.trd' trace.txt | grep -v 'openat([^"]*"\([^"]*/\)\?COPY\.trd"' || true)
echo "$others" | grep -v 'O_CREAT|O_EXCL' | matches 'openat' && fail "another file beside the image was opened, not made: $others"
"$KELMOT" --print COPY.trd one | head -1 | matches -E '^ +100 PRINT' || fail "the program was not written"
echo "PASS"
