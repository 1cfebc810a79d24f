#!/usr/bin/env bash
# Snapshots shorter than their headers under valgrind: the library that
# reads snapshots trusts a .z80 file's headers, so kelmot must refuse
# these before handing them over; valgrind sees any read past our buffer.
# Skipped (77) without valgrind, and for a sanitizer build.
# Usage: test_snapshot_valgrind.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1
command -v valgrind > /dev/null || { echo "valgrind is not installed"; exit 77; }
# A sanitizer build checks our own reads itself; valgrind cannot run it.
if sanitized "$KELMOT"; then echo "SKIPPED: valgrind cannot run a sanitizer build"; exit 77; fi
cd "$WORK"

# Version 1 headers cut short; a version 2 header (PC 0, 23 more bytes)
# cut short; one whose file ends inside a memory block's 3-byte header.
head -c 18 /dev/zero > zeros.z80
printf '\0\0\0\0\0\0\0\200\0\0\0\0\0\0\0\0\0\0\0\0' > v1.z80
{ head -c 30 /dev/zero; printf '\027\0'; head -c 10 /dev/zero; } > v2.z80
{ head -c 30 /dev/zero; printf '\027\0'; head -c 23 /dev/zero; printf '\005\0'; } > v2block.z80
for name in zeros.z80 v1.z80 v2.z80 v2block.z80; do
    status=0
    valgrind -q --error-exitcode=99 "$KELMOT" --print "$name" > /dev/null 2> err || status=$?
    [ "$status" = 1 ] || fail "$name: status $status: $(cat err)"
done
