#!/usr/bin/env bash
# W in the viewer: an unchanged program writes nothing; the middle program
# of a three-file .trd, renumbered
# with R, written back into the image after a yes. The other programs keep
# their bytes (their catalogue entries and sectors, found through the
# catalogue), the old image is kept as FILE~, and leaving no longer
# asks. The same program on a +3 disk (.dsk) is written back as well, the
# other files' directory entries and blocks kept. A
# program from a tape is not written back, and a notice says so.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../disk_bytes.sh"
needs zmakebas

MKIMAGE=$(dirname "$KELMOT")/mkimage
[ -x "$MKIMAGE" ] || { echo "SKIPPED: mkimage is not built beside kelmot"; exit 77; }
cd "$WORK"
printf '10 PRINT "first"\n20 GO TO 10\n' > first.bas
printf '5 GO SUB 7\n7 PRINT "middle"\n9 GO TO 5\n' > middle.bas
printf '1 REM last\n2 GO TO 1\n' > last.bas
for f in first middle last; do zmakebas -r -o $f.raw $f.bas; done
"$MKIMAGE" trd disk.trd -n first -a 10 first.raw -n middle -a 7 middle.raw -n last last.raw
cp disk.trd orig.trd
"$MKIMAGE" dsk disk.dsk -n FIRST.BAS -a 10 first.raw -n MIDDLE.BAS -a 7 middle.raw -n LAST.BAS last.raw
cp disk.dsk orig.dsk
zmakebas -o prog.tap middle.bas

# same_trd_file NAME: NAME's catalogue entry and sectors in disk.trd hold
# the bytes they held in orig.trd.
same_trd_file() {
    local before after
    before=$(trd_file orig.trd "$1")
    after=$(trd_file disk.trd "$1")
    [ -n "$before" ] && [ -n "$after" ] || fail "$1: not in the catalogue"
    set -- "$1" $before $after
    [ "$4" = "$7" ] || fail "$1: $4 bytes of sectors before, $7 after"
    cmp -n 16 -i "$2:$5" orig.trd disk.trd >&2 || fail "$1: its catalogue entry changed"
    cmp -n "$4" -i "$3:$6" orig.trd disk.trd >&2 || fail "$1: its sectors changed"
}

# same_dsk_file NAME.EXT: NAME.EXT's directory entries and blocks in
# disk.dsk are those of orig.dsk, byte for byte. The disk's layout comes
# from the record in its first sector: sectors a track, reserved tracks,
# block size (128 shifted left), directory blocks.
same_dsk_file() {
    local sectors reserved shift dirblocks start block entries slot blocks b
    read -r sectors reserved shift dirblocks < <(od -An -tu1 -j3 -N5 orig.raw | awk '{ print $1, $3, $4, $5 }')
    start=$((reserved * sectors * 512)) block=$((128 << shift))
    entries=$(cpm_entries orig.raw "$start" $((dirblocks * block)) "$1")
    [ -n "$entries" ] || fail "$1: not in the directory"
    [ "$(cpm_entries new.raw "$start" $((dirblocks * block)) "$1")" = "$entries" ] || fail "$1: other entries or blocks"
    while read -r slot blocks; do
        cmp -n 32 -i $((start + slot * 32)):$((start + slot * 32)) orig.raw new.raw >&2 || fail "$1: its directory entry changed"
        for b in $blocks; do
            cmp -n "$block" -i $((start + b * block)):$((start + b * block)) orig.raw new.raw >&2 ||
                fail "$1: its block $b changed"
        done
    done <<< "$entries"
}

start_shell 80 25
# Renumbers PROGRAM of IMAGE with R and writes it back with W.
renumber_and_write_back() {
    local image=$1 program=$2
    run_cmd "$KELMOT $image $program"
    wait_for '^ +5 GO SUB 7'
    renumber_with 100,100 '^ +100 GO SUB 200'
    keys W
    wait_for 'Write it back into the disk image\?'
    keys y
    wait_for "Written into $image; the old image kept as $image~"
    keys q
    expect_clean_terminal
}
# Written back unchanged: nothing is written, no backup made.
run_cmd "$KELMOT disk.trd first"
wait_for '^ +10 PRINT "first"'
keys W
wait_for 'Write it back into the disk image\?'
keys y
wait_for 'disk.trd: nothing to write'
keys q
expect_clean_terminal
[ ! -e disk.trd~ ] || fail "a backup of nothing written"
cmp -s orig.trd disk.trd || fail "nothing to write changed the image"

renumber_and_write_back disk.trd middle
renumber_and_write_back disk.dsk MIDDLE.BAS

run_cmd "$KELMOT prog.tap"
wait_for '^ +5 GO SUB 7'
keys W
wait_for 'Only a program from a TR-DOS \(.trd\) or \+3 \(.dsk\) disk image is written back'
keys q
expect_clean_terminal

cmp -s orig.trd disk.trd~ || fail "the backup is not the old image"
cmp -s orig.dsk disk.dsk~ || fail "the backup is not the old +3 disk"
for f in first last; do same_trd_file $f; done
"$KELMOT" --print disk.trd middle > middle.after
matches -x '  200 PRINT "middle"' middle.after || fail "middle lists: $(cat middle.after)"
dsk_sectors orig.dsk > orig.raw
dsk_sectors disk.dsk > new.raw
for f in FIRST.BAS LAST.BAS; do same_dsk_file $f; done
"$KELMOT" --print disk.dsk MIDDLE.BAS > middle.dsk.after
matches -x '  200 PRINT "middle"' middle.dsk.after || fail "MIDDLE.BAS lists: $(cat middle.dsk.after)"
echo "PASS"
