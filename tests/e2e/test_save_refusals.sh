#!/usr/bin/env bash
# F2 onto a read-only file shows why it is refused and leaves the file as
# it was; the viewer goes on, and F2 onto /dev/null saves without a word.
. "$(dirname "$0")/lib.sh"

cp "$SRC/samples/tour.hobeta" "$WORK/tour.hobeta"
printf 'keep me\n' > "$WORK/read-only.txt"
chmod 0444 "$WORK/read-only.txt"

start_shell 80 25
run_cmd "cd $WORK && $KELMOT tour.hobeta"
wait_for 'NAME:'


type_in_save_dialog read-only.txt
wait_for "Can't save the listing to"
pane | matches 'It is read-only' || fail "no reason given for refusing a read-only file"
keys Space
wait_gone "Can't save the listing to"
[ "$(cat "$WORK/read-only.txt")" = "keep me" ] || fail "the read-only file was replaced"

type_in_save_dialog /dev/null
wait_gone 'Save file as:'
pane | matches "Can't save" && fail "F2 onto /dev/null was refused"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
keys F10
expect_clean_terminal
ls -A "$WORK" | matches '^\.read-only' && fail "a temporary file was left behind"
echo "PASS"
