#!/usr/bin/env bash
# The other disks and cartridges through the real binary: each kind (a
# .udi with its tracks compressed as Fuse writes them too), under a name
# that says nothing, lists its files without loading libspectrum, a code file with its start address,
# and prints a program chosen by name; a disk with no TR-DOS catalogue
# (copy-protected) and a disk of raw blocks say why in one line on
# standard error with status 1.
# Usage: test_disk_images.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM hello\n20 PRINT "disk"\n' > hello.bas
zmakebas -r -o hello.raw hello.bas
head -c 700 /dev/zero > code.bin

for kind in fdi udi udiz td0 td0z mgt mdr; do
    "$MKIMAGE" "$kind" image -L CHECK -n hello -a 20 hello.raw -n data -t C code.bin
    "$KELMOT" --list image > list.txt 2> err || fail "$kind: --list exited with $?: $(cat err)"
    grep -q '^#[12]  hello .* B .* 20$' list.txt || fail "$kind: no hello row in: $(cat list.txt)"
    # A code file's row ends in its start address.
    grep -q '^#[12]  data .* C .* 700  32768$' list.txt || fail "$kind: no data row in: $(cat list.txt)"
    "$KELMOT" --print image hello > print.txt 2> err || fail "$kind: --print exited with $?: $(cat err)"
    printf '   10 REM hello\n   20 PRINT "disk"\n' | cmp -s - print.txt || fail "$kind: printed $(cat print.txt)"
    # Our own readers tell these before libspectrum is asked: it is not loaded.
    LD_DEBUG=libs "$KELMOT" --list image 2>&1 > /dev/null | matches 'libspectrum\.so' &&
        fail "$kind: libspectrum was loaded"
done

for kind in fdi udi udiz td0 td0z; do
    "$MKIMAGE" "$kind" image -P -n hello hello.raw
    status=0
    "$KELMOT" --list image > out 2> err || status=$?
    [ "$status" = 1 ] || fail "$kind protected: status $status"
    [ ! -s out ] || fail "$kind protected: wrote $(cat out)"
    [ "$(cat err)" = "image has no TR-DOS catalogue: another DOS or copy-protected" ] || fail "$kind protected: $(cat err)"
done

# 819,200 bytes that are no +D directory (a disk of raw blocks) named .mgt.
head -c 819200 /dev/zero | tr '\0' ' ' > blocks.mgt
status=0
"$KELMOT" blocks.mgt > out 2> err || status=$?
[ "$status" = 1 ] || fail "raw blocks: status $status"
[ "$(cat err)" = "blocks.mgt holds no +D/DISCiPLE directory" ] || fail "raw blocks: $(cat err)"
