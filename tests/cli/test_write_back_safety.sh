#!/usr/bin/env bash
# Writing back into a disk image through the real binary, where the file
# system can bite: a write with nothing changed writes nothing; backups are
# numbered and never replaced, never written through a link, and get the
# image's mode and group; a link's image is backed up beside its target;
# /dev/stdin is no image to write into; two writers started together never
# both succeed where one change would be lost.
# Usage: test_write_back_safety.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKIMAGE=$2
cd "$WORK"

printf '10 PRINT "one"\n20 GO TO 10\n' > one.bas
printf '10 PRINT "two"\n20 GO TO 10\n' > two.bas
for f in one two; do zmakebas -r -o $f.raw $f.bas; done
"$MKIMAGE" trd orig.trd -n one -a 10 one.raw -n two two.raw
cp orig.trd disk.trd

# Nothing changed: nothing written, no backup, the file not even touched.
touch -d '2001-01-01 00:00' disk.trd
"$KELMOT" --in-place disk.trd one > out 2> err || fail "a write of nothing failed: $(cat err)"
[ "$(cat err)" = "kelmot: disk.trd: nothing to write" ] || fail "nothing to write said: $(cat err)"
[ ! -s out ] || fail "it printed: $(cat out)"
[ ! -e disk.trd~ ] || fail "a backup of nothing written"
[ "$(stat -c %Y disk.trd)" = "$(date -d '2001-01-01 00:00' +%s)" ] || fail "the image was rewritten"
cmp -s orig.trd disk.trd || fail "the image changed"

# Three writes, three backups, each the image as the write found it.
for start in 100 200 300; do
    cp disk.trd "before.$start"
    "$KELMOT" --renumber=$start,10 --in-place disk.trd one 2> err || fail "renumber $start: $(cat err)"
done
cmp -s before.100 disk.trd~ || fail "disk.trd~ is not the first image"
cmp -s before.200 disk.trd.~1~ || fail "disk.trd.~1~ is not the second image"
cmp -s before.300 disk.trd.~2~ || fail "disk.trd.~2~ is not the third image"
"$KELMOT" --print disk.trd one | head -1 | matches '^  300 ' || fail "the last write is not in the image"

# A backup name that is a symbolic link is never written through: the
# write is refused, the link's target and the image stay.
rm -f disk.trd~ disk.trd.~*~
cp orig.trd disk.trd
echo "not to be touched" > victim
ln -s victim disk.trd~
status=0
"$KELMOT" --renumber=500,10 --in-place disk.trd one 2> err || status=$?
[ "$status" = 1 ] || fail "a link as the backup's name: status $status, $(cat err)"
matches -F "disk.trd: not written: can't keep the old image: $WORK/disk.trd~ is a symbolic link" err ||
    fail "refusal: $(cat err)"
[ "$(cat victim)" = "not to be touched" ] || fail "the backup was written through the link"
cmp -s orig.trd disk.trd || fail "the image changed though the write was refused"
rm disk.trd~

# The backup keeps the image's mode, and its group where that may be given.
chmod 0640 disk.trd
group=$(id -gn)
if [ "$(id -u)" = 0 ] && getent group daemon > /dev/null; then group=daemon; chgrp daemon disk.trd; fi
"$KELMOT" --renumber=500,10 --in-place disk.trd one 2> err || fail "renumber: $(cat err)"
[ "$(stat -c %a disk.trd~)" = 640 ] || fail "the backup's mode is $(stat -c %a disk.trd~), not 640"
[ "$(stat -c %G disk.trd~)" = "$group" ] || fail "the backup's group is $(stat -c %G disk.trd~), not $group"
[ "$(stat -c %a disk.trd)" = 640 ] || fail "the image's mode is $(stat -c %a disk.trd) now"

# Through a link, the backup sits beside the image the link leads to.
mkdir real
cp orig.trd real/disk.trd
ln -s real/disk.trd linked.trd
"$KELMOT" --renumber=600,10 --in-place linked.trd one 2> err || fail "through a link: $(cat err)"
[ -L linked.trd ] || fail "the link was replaced"
cmp -s orig.trd real/disk.trd~ || fail "no backup beside the link's target"
[ ! -e linked.trd~ ] || fail "a backup beside the link"

# Standard input is no disk image, even when it is one's file.
cp orig.trd stdin.trd
status=0
"$KELMOT" --renumber=700,10 --in-place /dev/stdin one < stdin.trd 2> err || status=$?
[ "$status" = 1 ] || fail "/dev/stdin: status $status, $(cat err)"
matches -F "/dev/stdin: not written:" err || fail "/dev/stdin refusal: $(cat err)"
cmp -s orig.trd stdin.trd || fail "the file given on standard input changed"
[ ! -e /dev/stdin~ ] || fail "a backup in /dev"

# Two writers at once, each renumbering another program of one image:
# either both changes end up in it, one after the other, or one is refused
# because the image changed since it was read. Never both said done with
# one change lost.
both=0 refused=0
for try in $(seq 1 20); do
    cp orig.trd race.trd
    rm -f race.trd~ race.trd.~*~
    "$KELMOT" --renumber=1000,10 --in-place race.trd one 2> err.one & a=$!
    "$KELMOT" --renumber=2000,10 --in-place race.trd two 2> err.two & b=$!
    sa=0 sb=0
    wait $a || sa=$?
    wait $b || sb=$?
    first=$("$KELMOT" --print race.trd one | head -1)
    second=$("$KELMOT" --print race.trd two | head -1)
    if [ "$sa" = 0 ] && [ "$sb" = 0 ]; then
        both=$((both + 1))
        case "$first$second" in *" 1000 "*" 2000 "*) ;; *) fail "try $try: both done, a change lost: $first / $second" ;; esac
    else
        refused=$((refused + 1))
        for who in one two; do
            if [ -s err.$who ]; then matches -F "race.trd: not written: it changed on disk since it was opened" err.$who ||
                fail "try $try: $who said: $(cat err.$who)"; fi
        done
        [ "$sa" = 0 ] || [ "$sb" = 0 ] || fail "try $try: both refused: $(cat err.one err.two)"
    fi
done
echo "two writers: both written $both times, one refused $refused times"
echo "PASS"
