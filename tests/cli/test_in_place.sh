#!/usr/bin/env bash
# --renumber --in-place through the real binary: the middle program of a
# three-file .trd renumbered back into the image. The other programs print
# the same, every byte outside the program's entry and sectors is the same,
# the program lists renumbered and the old image is kept as FILE~.
# Containers it cannot write into are refused with status 2, the image
# untouched.
# Usage: test_in_place.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKIMAGE=$2
cd "$WORK"

printf '10 PRINT "first"\n20 GO TO 10\n' > first.bas
printf '5 GO SUB 7\n7 PRINT "middle"\n9 GO TO 5\n' > middle.bas
printf '1 REM last\n2 GO TO 1\n' > last.bas
for f in first middle last; do zmakebas -r -o $f.raw $f.bas; done
"$MKIMAGE" trd disk.trd -L INPLACE -n first -a 10 first.raw -n middle -a 7 middle.raw -n last last.raw
cp disk.trd orig.trd
for f in first last; do "$KELMOT" --print disk.trd $f > $f.before; done

"$KELMOT" --renumber=100,100 --in-place disk.trd middle > out 2> err || fail "--in-place failed: $(cat err)"
[ ! -s out ] || fail "--in-place printed: $(cat out)"
cmp -s orig.trd disk.trd~ || fail "the backup is not the old image"
for f in first last; do
    "$KELMOT" --print disk.trd $f > $f.after
    cmp -s $f.before $f.after || fail "$f changed: $(diff $f.before $f.after)"
done
"$KELMOT" --print disk.trd middle > middle.after
printf '  100 GO SUB 200\n  200 PRINT "middle"\n  300 GO TO 100\n' > middle.want
cmp -s middle.want middle.after || fail "middle lists: $(cat middle.after)"
"$KELMOT" --list disk.trd | matches -E '^#2  middle +B +[0-9]+ +[0-9]+ +200$' || fail "catalogue: $("$KELMOT" --list disk.trd)"

# The entry of file 2 is bytes 16-31 (cmp counts from 1), its sectors
# start at the sector and track in its bytes 14 and 15.
read -r sector track < <(od -An -tu1 -j30 -N2 orig.trd)
count=$(od -An -tu1 -j29 -N1 orig.trd | tr -d ' ')
from=$(( (track * 16 + sector) * 256 + 1 ))
to=$(( from + count * 256 - 1 ))
outside=$({ cmp -l orig.trd disk.trd || true; } | awk -v f="$from" -v t="$to" '!(($1 >= 26 && $1 <= 29) || ($1 >= f && $1 <= t))' | head -5)
[ -z "$outside" ] || fail "bytes outside the program changed (offset, old, new): $outside"
[ "$(stat -c %s disk.trd)" = "$(stat -c %s orig.trd)" ] || fail "the image changed its size"

cp orig.trd again.trd
gzip -k again.trd
for args in "--in-place again.trd.gz middle" "--in-place --print again.trd middle" "--in-place --save=x.tap again.trd middle"; do
    status=0
    # shellcheck disable=SC2086
    "$KELMOT" $args > /dev/null 2> err || status=$?
    [ "$status" = 2 ] || fail "kelmot $args ended with $status: $(cat err)"
done
cmp -s orig.trd again.trd || fail "a refused --in-place changed the image"
zmakebas -o prog.tap middle.bas
status=0
"$KELMOT" --in-place prog.tap > /dev/null 2> err || status=$?
[ "$status" = 2 ] || fail "--in-place on a tape ended with $status"
matches -F -- "--in-place writes into TR-DOS (.trd) and +3 (.dsk) disk images only" err || fail "refusal: $(cat err)"

# A read-only image is refused before its backup is made: no stray
# again.trd~, and none of an earlier one replaced.
echo "older backup" > again.trd~
chmod a-w again.trd
status=0
"$KELMOT" --renumber --in-place again.trd middle > /dev/null 2> err || status=$?
[ "$status" = 1 ] || fail "--in-place on a read-only image ended with $status: $(cat err)"
matches -F "again.trd: not written: it is read-only" err || fail "read-only refusal: $(cat err)"
[ "$(cat again.trd~)" = "older backup" ] || fail "a refused write replaced the earlier backup"
cmp -s orig.trd again.trd || fail "a read-only image was changed"
echo "PASS"
