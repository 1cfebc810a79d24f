#!/usr/bin/env bash
# --save through the real binary: a file its owner may not write is left as
# it is, with a message and status 1, whoever runs kelmot (root too); the
# save goes straight into what is no regular file: /dev/stdout into a pipe,
# a FIFO with a reader, /dev/null.
# Usage: test_save_targets.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
KELMOT=$1
SRC=$2
PROGRAM=$SRC/samples/tour.hobeta

"$KELMOT" --save="$WORK/expected.txt" "$PROGRAM" || fail "--save to a new file failed"
[ -s "$WORK/expected.txt" ] || fail "--save wrote nothing"

# A read-only file, directly and through a link.
printf 'keep me\n' > "$WORK/read-only.txt"
chmod 0444 "$WORK/read-only.txt"
ln -s read-only.txt "$WORK/link.txt"
for target in read-only.txt link.txt; do
    status=0
    "$KELMOT" --save="$WORK/$target" "$PROGRAM" 2> "$WORK/err" || status=$?
    [ "$status" = 1 ] || fail "--save over a read-only file ($target) gave status $status"
    [ "$(cat "$WORK/err")" = "kelmot: can't save the listing to $WORK/$target: It is read-only" ] ||
        fail "--save over a read-only file ($target) said: $(cat "$WORK/err")"
    [ "$(cat "$WORK/read-only.txt")" = "keep me" ] || fail "the read-only file was replaced"
done

# /dev/stdout into a pipe, as the listing itself.
"$KELMOT" --save=/dev/stdout "$PROGRAM" 2> "$WORK/err" | cat > "$WORK/stdout.txt"
[ ! -s "$WORK/err" ] || fail "--save=/dev/stdout said: $(cat "$WORK/err")"
cmp -s "$WORK/stdout.txt" "$WORK/expected.txt" || fail "--save=/dev/stdout wrote other bytes"

# A FIFO with a reader gets everything; it stays a FIFO. The reader may
# come a moment after kelmot. (The reader is bounded too: a blocked one
# would keep this script's output open.)
mkfifo "$WORK/fifo"
timeout 20 cat "$WORK/fifo" > "$WORK/fifo.txt" &
reader=$!
timeout 10 "$KELMOT" --save="$WORK/fifo" "$PROGRAM" || fail "--save into a FIFO failed"
wait "$reader"
cmp -s "$WORK/fifo.txt" "$WORK/expected.txt" || fail "the FIFO's reader got other bytes"
[ -p "$WORK/fifo" ] || fail "the FIFO was replaced"
timeout 20 "$KELMOT" --save="$WORK/fifo" "$PROGRAM" &
writer=$!
sleep 0.5
timeout 20 cat "$WORK/fifo" > "$WORK/fifo-late.txt"
wait "$writer" || fail "--save into a FIFO whose reader came late failed"
cmp -s "$WORK/fifo-late.txt" "$WORK/expected.txt" || fail "the late reader got other bytes"

# A FIFO that nobody reads: kelmot gives up after a few seconds and says why.
mkfifo "$WORK/lonely"
status=0
timeout 20 "$KELMOT" --save="$WORK/lonely" "$PROGRAM" 2> "$WORK/err" || status=$?
[ "$status" = 1 ] || fail "--save into a FIFO without a reader gave status $status"
[ "$(cat "$WORK/err")" = "kelmot: can't save the listing to $WORK/lonely: It is a FIFO that nothing reads from" ] ||
    fail "--save into a FIFO without a reader said: $(cat "$WORK/err")"

"$KELMOT" --save=/dev/null "$PROGRAM" 2> "$WORK/err" || fail "--save=/dev/null said: $(cat "$WORK/err")"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
