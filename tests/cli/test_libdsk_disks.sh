#!/usr/bin/env bash
# Disks written by other hands, so that a misreading shared by our readers
# and our own image maker cannot hide.
# +3: libdsk's dskform formats a CPCEMU image (the +3 180K, the 80-track
# double-sided 720K with its disk specification, the CPC data layout) and
# cpmtools' cpmcp writes the file system; dsktrans copies the 720K one into
# an extended image. A fourth disk has 40 tracks on two sides in 2K blocks
# numbered in 8 bits (cpm_disks.sh). On each: a program spanning two 16K
# logical extents (30 KB: in two directory entries, but in one on the
# 2K-block 40-track disk, whose EX then names the second extent), one
# under user 3, and one erased with cpmrm, which must still be listed and
# opened. The
# programs on the disk must print exactly as the loose +3DOS files they
# were copied from.
# Teledisk: dsktrans writes a TR-DOS disk (.trd, our own) as a .td0, which
# must list and print as the .trd does.
# Usage: test_libdsk_disks.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/cpm_disks.sh"
# libdsk-utils, cpmtools and zmakebas.
needs dskform dsktrans cpmcp cpmrm zmakebas
KELMOT=$1
MKIMAGE=$2
cd "$WORK"
cpm_diskdefs

mkdir files
# 10 PLAY "a": 20 PRINT "b", and 600 lines of 51 bytes.
printf '\x00\x0a\x05\x00\xa4"a"\x0d\x00\x14\x05\x00\xf5"b"\x0d' > play.raw
for i in $(seq 1 600); do echo "$((i * 10)) PRINT \"line $i of a program longer than an extent\""; done > big.bas
zmakebas -r -o big.raw big.bas
"$MKIMAGE" p3 files/PLAY.BAS -n PLAY.BAS -a 10 play.raw
"$MKIMAGE" p3 files/BIG.BAS -n BIG.BAS -a 10 big.raw
"$MKIMAGE" p3 files/OLD.BAS -n OLD.BAS -a 20 play.raw
size=$(stat -c %s files/BIG.BAS)
[ "$size" -gt 16384 ] && [ "$size" -lt 32768 ] || fail "the long program takes $size bytes, not two logical extents"

# cpmtools' format name, then libdsk's.
for layout in "pcw pcw180" "cf2dd pcw720" "cpcdata cpcdata" "p3ds40 ibm360"; do
    set -- $layout
    cpm_format "$1" "$2" "$1.dsk"
    cpmcp -f "$1" "$1.dsk" files/PLAY.BAS 0:PLAY.BAS
    cpmcp -f "$1" "$1.dsk" files/BIG.BAS 3:BIG.BAS
    cpmcp -f "$1" "$1.dsk" files/OLD.BAS 0:OLD.BAS
    cpmrm -f "$1" "$1.dsk" 0:OLD.BAS
done
dsktrans -itype dsk cf2dd.dsk -otype edsk extended.dsk > /dev/null 2>&1 || fail "dsktrans to an extended image"
[ "$(head -c 8 extended.dsk)" = "EXTENDED" ] || fail "dsktrans wrote no extended image"

for disk in pcw.dsk cf2dd.dsk cpcdata.dsk extended.dsk p3ds40.dsk; do
    listed=$("$KELMOT" --list "$disk") || fail "$disk: --list failed"
    [ "$(echo "$listed" | head -1)" = "+3 disk, 3 files" ] || fail "$disk: heading: $listed"
    echo "$listed" | matches '^#1  PLAY.BAS  B  *18  *18  *10$' || fail "$disk: PLAY.BAS: $listed"
    echo "$listed" | matches "^#2  BIG.BAS   B  *$(stat -c %s big.raw) .* 10  user 3$" || fail "$disk: BIG.BAS: $listed"
    echo "$listed" | matches '^#3  OLD.BAS   B .* deleted$' || fail "$disk: erased OLD.BAS: $listed"
    for name in PLAY.BAS BIG.BAS OLD.BAS; do
        "$KELMOT" --print "$disk" "$name" > from-disk || fail "$disk: --print $name"
        "$KELMOT" --print "files/$name" > loose
        cmp -s from-disk loose || fail "$disk: $name differs from the file copied in: $(diff from-disk loose | head -5)"
    done
done

"$MKIMAGE" trd tr.trd -L TESTDISK -n hello -a 10 play.raw -n big -a 10 big.raw
dsktrans -itype raw -format trdos640 tr.trd -otype tele tr.td0 > /dev/null 2>&1 || fail "dsktrans to Teledisk"
[ "$(head -c 2 tr.td0)" = "TD" ] || fail "dsktrans wrote no Teledisk image"
same_output "Teledisk catalogue" '"$KELMOT" --list tr.td0' \
    '"$KELMOT" --list tr.trd | sed "s/^TR-DOS image/Teledisk image/"'
for name in hello big; do
    same_output "Teledisk $name" '"$KELMOT" --print tr.td0 "$name"' '"$KELMOT" --print tr.trd "$name"'
done
echo "PASS"
