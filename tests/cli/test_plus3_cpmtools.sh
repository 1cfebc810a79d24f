#!/usr/bin/env bash
# +3 disks written by other hands: libdsk's dskform formats a CPCEMU image
# (the +3 180K, the 80-track double-sided 720K with its disk specification,
# the CPC data layout) and cpmtools' cpmcp writes the file system, so a
# misreading shared by our reader and our own image maker cannot hide. On
# each: a program spanning several extents (47 KB: three 16K extents on the
# 180K, two 32K ones on the 720K), one under user 3, and one erased with
# cpmrm, which must still be listed and opened. The programs on the disk
# must print exactly as the loose +3DOS files they were copied from.
# Usage: test_plus3_cpmtools.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
KELMOT=$1
MKIMAGE=$2
cd "$WORK"
for tool in dskform cpmcp cpmrm zmakebas; do
    command -v "$tool" > /dev/null || fail "$tool is missing (packages libdsk-utils, cpmtools, zmakebas)"
done

mkdir files
# 10 PLAY "a": 20 PRINT "b", and 900 lines of 53 bytes.
printf '\x00\x0a\x05\x00\xa4"a"\x0d\x00\x14\x05\x00\xf5"b"\x0d' > play.raw
for i in $(seq 1 900); do echo "$((i * 10)) PRINT \"line $i of a program longer than an extent\""; done > big.bas
zmakebas -r -o big.raw big.bas
"$MKIMAGE" p3 files/PLAY.BAS -n PLAY.BAS -a 10 play.raw
"$MKIMAGE" p3 files/BIG.BAS -n BIG.BAS -a 10 big.raw
"$MKIMAGE" p3 files/OLD.BAS -n OLD.BAS -a 20 play.raw
[ "$(stat -c %s files/BIG.BAS)" -gt 40000 ] || fail "the long program is too short to span extents"

# cpmtools' format name, then libdsk's.
for layout in "pcw pcw180" "cf2dd pcw720" "cpcdata cpcdata"; do
    set -- $layout
    disk=$1.dsk
    dskform -type dsk -format "$2" "$disk" > /dev/null 2>&1 || fail "dskform $2"
    cpmcp -f "$1" "$disk" files/PLAY.BAS 0:PLAY.BAS
    cpmcp -f "$1" "$disk" files/BIG.BAS 3:BIG.BAS
    cpmcp -f "$1" "$disk" files/OLD.BAS 0:OLD.BAS
    cpmrm -f "$1" "$disk" 0:OLD.BAS

    listed=$("$KELMOT" --list "$disk") || fail "$2: --list failed"
    [ "$(echo "$listed" | head -1)" = "+3 disk, 3 files" ] || fail "$2: heading: $listed"
    echo "$listed" | grep -q '^#1  PLAY.BAS  B  *18  *18  *10$' || fail "$2: PLAY.BAS: $listed"
    echo "$listed" | grep -q "^#2  BIG.BAS   B  *$(stat -c %s big.raw) .* 10  user 3$" || fail "$2: BIG.BAS: $listed"
    echo "$listed" | grep -q '^#3  OLD.BAS   B .* deleted$' || fail "$2: erased OLD.BAS: $listed"
    for name in PLAY.BAS BIG.BAS OLD.BAS; do
        "$KELMOT" --print "$disk" "$name" > from-disk || fail "$2: --print $name"
        "$KELMOT" --print "files/$name" > loose
        cmp -s from-disk loose || fail "$2: $name differs from the file copied in: $(diff from-disk loose | head -5)"
    done
done
echo "PASS"
