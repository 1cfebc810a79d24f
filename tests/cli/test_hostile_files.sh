#!/usr/bin/env bash
# Hostile files through the real binary: a snapshot too short for its
# format is refused with its length before any reader sees it; a tape of
# empty or countless blocks costs no more memory than what is listed;
# running out of memory is a message; a
# file that would make a read wait for ever is refused, while pipes (a
# process substitution with a slow writer, /dev/stdin) are still waited
# for and read.
# Usage: test_hostile_files.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
cd "$WORK"

# runs MODE FILE: status, standard output and standard error of kelmot.
runs() {
    status=0
    "$KELMOT" "$1" "$2" > out 2> err || status=$?
}

# name | bytes (printf) | message after "NAME: "
while IFS='|' read -r name bytes message; do
    printf "$bytes" > "$name"
    for mode in --print --list; do
        runs "$mode" "$name"
        [ "$status" = 1 ] || fail "$name $mode: status $status"
        [ ! -s out ] || fail "$name $mode: wrote $(cat out)"
        [ "$(cat err)" = "$name: $message" ] || fail "$name $mode: said $(cat err)"
    done
done <<'CASES'
empty.z80||too short for a .z80 snapshot: 0 bytes
eighteen.z80|\0\0\0\0\0\0\0\200\0\0\0\0\0\0\0\0\0\0|too short for a .z80 snapshot: 18 bytes
v1header.z80|\0\0\0\0\0\0\0\200\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0|too short for a .z80 snapshot: 29 bytes
v2cut.z80|\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\066\0\0\0\0\0|too short for a .z80 snapshot: 36 bytes
short.sna|\0\0\0\0\0\0\0\0\0\0|too short for a .sna snapshot: 10 bytes
short.szx|ZXST|too short for a .szx snapshot: 4 bytes
CASES

# Half a million empty .tap blocks, and eight million behind gzip (16 MB
# of zeros in 16 KB): passed over, with a count, in little memory.
head -c 1048576 /dev/zero > zeros.tap
head -c 16777216 /dev/zero | gzip -9 > zeros.tap.gz
for name in zeros.tap zeros.tap.gz; do
    runs --list "$name"
    [ "$status" -le 1 ] || fail "$name: status $status: $(cat err)"
    grep -q '^warning: skipped [0-9]* empty blocks$' out || fail "$name: no count of empty blocks in $(cat out)"
done
grep -q '^warning: skipped 8388608 empty blocks$' out || fail "zeros.tap.gz: $(cat out)"

# More blocks than a tape is read for: the first 16384 are listed.
block=$(printf '\\003\\000\\377\\000\\377%.0s' {1..64})
for i in $(seq 257); do printf "$block"; done > many.tap
runs --list many.tap
[ "$status" = 0 ] || fail "many.tap: status $status: $(cat err)"
[ ! -s err ] || fail "many.tap: said $(cat err)"
grep -q '^tape, 16384 files$' out || fail "many.tap: $(head -1 out)"
grep -q '^warning: read only the first 16384 blocks of the tape$' out || fail "many.tap: no warning in $(tail -3 out)"

# Memory running out (here a 40 MB limit and a 60 MB file) is a message
# and status 1, never an abort. Not under a sanitizer, whose runtime
# reserves far more address space than such a limit.
if ! sanitized "$KELMOT"; then
    head -c 60000000 /dev/zero | tr '\0' x > big.bin
    status=0
    (ulimit -v 40000; exec "$KELMOT" --list big.bin) > out 2> err || status=$?
    [ "$status" = 1 ] || fail "out of memory: status $status: $(cat err)"
    [ "$(cat err)" = "kelmot: out of memory" ] || fail "out of memory: said $(cat err)"
    rm big.bin
fi

# A program for the pipes.
printf '10 PRINT "piped"\n' > piped.bas
zmakebas -o piped.tap piped.bas
printf '   10 PRINT "piped"\n' > piped.txt
"$KELMOT" --print <(sleep 1; cat piped.tap) > out 2> err || fail "process substitution: $(cat err)"
cmp -s out piped.txt || fail "process substitution printed $(cat out)"
"$KELMOT" --print /dev/stdin < piped.tap > out 2> err || fail "/dev/stdin: $(cat err)"
cmp -s out piped.txt || fail "/dev/stdin printed $(cat out)"

# A terminal (a pseudo-terminal nobody types into) and /proc/kmsg would
# each make a read wait for ever; both end at once with status 1.
if command -v script > /dev/null; then
    status=0
    timeout 20 script -qec "\"$KELMOT\" --print /dev/tty > '$WORK/out' 2> '$WORK/err'; echo \$? > '$WORK/status'" /dev/null \
        < /dev/null > /dev/null || status=$?
    [ "$status" != 124 ] || fail "/dev/tty: still waiting after 20 s"
    [ "$(cat status)" = 1 ] || fail "/dev/tty: status $(cat status): $(cat err)"
fi
if [ -r /proc/kmsg ]; then
    status=0
    timeout 20 "$KELMOT" --print /proc/kmsg > out 2> err || status=$?
    [ "$status" = 1 ] || fail "/proc/kmsg: status $status (124: still waiting after 20 s)"
fi
exit 0
