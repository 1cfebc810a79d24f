#!/usr/bin/env bash
# --renumber --in-place on +3 disks (.dsk): one made by mkimage, two made
# by other hands (libdsk's dskform and cpmtools' cpmcp): the 180K format,
# and p3ds40 of 2K blocks numbered in 8 bits (cpm_disks.sh). The middle of
# three programs, 16,355 bytes with its +3DOS header, holds 49 GO TOs whose
# targets grow by two digits each: 98 bytes more take it past its first
# 16K logical extent, into a new block and directory entry on the 180K
# disks, into the second extent of its one entry on p3ds40.
# After: the other programs are the same files (as cpmcp copies them out),
# the program lists renumbered,
# the old image is kept as FILE~; every byte outside the program's blocks
# and directory entries is the same (compared sector by sector in the raw
# images dsktrans makes, whose sectors stand in the file system's order,
# and as many bytes changed in the .dsk as in its sectors); fsck.cpm finds
# no error; cpmcp copies the file out as the renumbered program made here
# (zmakebas's bytes of the renumbered text behind mkimage's +3DOS header),
# to the end of its last record padded with 0x1A
# where the directory keeps no count of the last record's bytes (mkimage's
# disk, as the +3 writes them), exactly where it does (cpmtools').
# A compressed disk is refused with status 2 and left as it was.
# Usage: test_in_place_dsk.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/cpm_disks.sh"
. "$(dirname "$0")/../disk_bytes.sh"
# libdsk-utils, cpmtools and zmakebas.
needs dskform dsktrans cpmcp fsck.cpm zmakebas
KELMOT=$1
MKIMAGE=$2
cd "$WORK"
cpm_diskdefs

printf '10 PRINT "first"\n20 GO TO 10\n' > first.bas
{
    for i in $(seq 1 49); do echo "$i GO TO $i"; done
    for i in $(seq 50 99); do printf '%d REM %0305d\n' "$i" 0; done
} > middle.bas
printf '1 REM last\n2 GO TO 1\n' > last.bas
# The middle program renumbered 100,100 (its autostart at line 1 too).
{
    for i in $(seq 1 49); do echo "$((i * 100)) GO TO $((i * 100))"; done
    for i in $(seq 50 99); do printf '%d REM %0305d\n' "$((i * 100))" 0; done
} > renumbered.bas
for f in first middle last renumbered; do zmakebas -r -o $f.raw $f.bas; done
[ "$(stat -c %s middle.raw)" = 16227 ] || fail "middle.raw takes $(stat -c %s middle.raw) bytes, not 16227"
[ "$(stat -c %s renumbered.raw)" = 16325 ] || fail "renumbered.raw takes $(stat -c %s renumbered.raw) bytes, not 16325"
mkdir files
"$MKIMAGE" p3 files/FIRST.BAS -n FIRST.BAS -a 10 first.raw
"$MKIMAGE" p3 files/MIDDLE.BAS -n MIDDLE.BAS -a 1 middle.raw
"$MKIMAGE" p3 files/LAST.BAS -n LAST.BAS last.raw

"$MKIMAGE" dsk own.dsk -n FIRST.BAS -a 10 first.raw -n MIDDLE.BAS -a 1 middle.raw -n LAST.BAS last.raw
for layout in "pcw pcw180" "p3ds40 ibm360"; do
    set -- $layout
    cpm_format "$1" "$2" "$1.dsk"
    for f in FIRST MIDDLE LAST; do cpmcp -f "$1" "$1.dsk" files/$f.BAS 0:$f.BAS; done
done

# The disk, its cpmtools format, the bytes before its directory (one
# reserved track), its block size, its directory's bytes, and how many
# entries MIDDLE.BAS takes afterwards.
for disk in "own pcw 4608 1024 2048 2" "pcw pcw 4608 1024 2048 2" "p3ds40 p3ds40 4608 2048 4096 1"; do
    set -- $disk
    name=$1 format=$2 start=$3 block=$4 dirbytes=$5 entries=$6
    image=$name.dsk
    cp "$image" orig.dsk
    rm -f ./*.before want.bin
    for f in FIRST LAST; do cpmcp -f "$format" orig.dsk 0:$f.BAS $f.before || fail "$name: cpmcp could not copy $f.BAS out"; done
    "$MKIMAGE" p3 want.bin -a 100 renumbered.raw

    "$KELMOT" --renumber=100,100 --in-place "$image" MIDDLE.BAS > out 2> err || fail "$name: --in-place failed: $(cat err)"
    [ ! -s out ] || fail "$name: --in-place printed: $(cat out)"
    cmp -s orig.dsk "$image~" || fail "$name: the backup is not the old image"
    for f in FIRST LAST; do
        rm -f $f.after
        cpmcp -f "$format" "$image" 0:$f.BAS $f.after || fail "$name: cpmcp could not copy $f.BAS out"
        cmp $f.before $f.after >&2 || fail "$name: $f.BAS changed"
        "$KELMOT" --print "$image" $f.BAS > /dev/null 2> err || fail "$name: $f.BAS does not print: $(cat err)"
    done
    "$KELMOT" --print "$image" MIDDLE.BAS > middle.after 2> err || fail "$name: MIDDLE.BAS does not print: $(cat err)"
    for line in '  100 GO TO 100' ' 4900 GO TO 4900' ' 9900 REM 0*'; do
        matches -x -- "$line" middle.after || fail "$name: no line '$line' in: $(head -3 middle.after)"
    done

    dsktrans -itype dsk orig.dsk -otype raw orig.raw > /dev/null 2>&1 || fail "$name: dsktrans"
    dsktrans -itype dsk "$image" -otype raw new.raw > /dev/null 2>&1 || fail "$name: dsktrans"
    before=$(cpm_entries orig.raw "$start" "$dirbytes" MIDDLE.BAS)
    after=$(cpm_entries new.raw "$start" "$dirbytes" MIDDLE.BAS)
    [ "$(echo "$before" | wc -l)" = 1 ] || fail "$name: MIDDLE.BAS had entries: $before"
    [ "$(echo "$after" | wc -l)" = "$entries" ] || fail "$name: MIDDLE.BAS has entries: $after"
    slots=$(printf '%s\n%s\n' "$before" "$after" | awk '{ print $1 }' | tr '\n' ' ')
    blocks=$(echo "$after" | cut -d' ' -f2- | tr '\n' ' ')
    outside=$({ cmp -l orig.raw new.raw || true; } | awk -v start="$start" -v dir="$dirbytes" -v block="$block" \
        -v slots="$slots" -v blocks="$blocks" '
        BEGIN {
            n = split(slots, s, " "); for (i = 1; i <= n; i++) slot[s[i]] = 1
            n = split(blocks, b, " "); for (i = 1; i <= n; i++) used[b[i]] = 1
        }
        { at = $1 - 1 - start }
        at < 0 || (at < dir && !(int(at / 32) in slot)) || (at >= dir && !(int(at / block) in used)) { print $1 - 1 }' | head -5)
    [ -z "$outside" ] || fail "$name: sector bytes outside MIDDLE.BAS changed at raw offsets: $outside"
    in_dsk=$({ cmp -l orig.dsk "$image" || true; } | wc -l)
    in_raw=$({ cmp -l orig.raw new.raw || true; } | wc -l)
    [ "$in_dsk" = "$in_raw" ] || fail "$name: $in_dsk bytes of the .dsk changed, $in_raw of its sectors"
    [ "$(stat -c %s "$image")" = "$(stat -c %s orig.dsk)" ] || fail "$name: the image changed its size"

    fsck.cpm -n -f "$format" "$image" > fsck.out 2>&1 || fail "$name: fsck.cpm: $(cat fsck.out)"
    rm -f copied.bin
    cpmcp -f "$format" "$image" 0:MIDDLE.BAS copied.bin || fail "$name: cpmcp could not copy MIDDLE.BAS out"
    if [ "$name" = own ]; then
        pad=$(( (128 - $(stat -c %s want.bin) % 128) % 128 ))
        head -c "$pad" /dev/zero | tr '\0' '\032' >> want.bin
    fi
    cmp -s want.bin copied.bin || fail "$name: cpmcp copied out $(stat -c %s copied.bin) bytes, not the $(stat -c %s want.bin) of the renumbered program made here: $(cmp want.bin copied.bin)"
done

cp orig.dsk again.dsk
gzip -k again.dsk
status=0
"$KELMOT" --renumber --in-place again.dsk.gz MIDDLE.BAS > /dev/null 2> err || status=$?
[ "$status" = 2 ] || fail "--in-place on a compressed disk ended with $status: $(cat err)"
matches -F -- "--in-place writes into TR-DOS (.trd) and +3 (.dsk) disk images only" err || fail "refusal: $(cat err)"
cmp -s orig.dsk again.dsk || fail "a refused --in-place changed the disk"
echo "PASS"
