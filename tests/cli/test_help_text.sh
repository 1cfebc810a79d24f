#!/usr/bin/env bash
# --help and the banner through the real binary: every key in the key
# lists by its name (Delete, not its code "#339"); h, the window of the
# keys that the About window has no room for, among the viewer's keys and
# in the banner's credit line, as the About window shows it.
# Usage: test_help_text.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1

"$KELMOT" --help > "$WORK/help" || fail "--help ended with $?"
# The key lists: from "Keys in the viewer:" to the exit statuses.
sed -n '/^Keys in the viewer:/,/^Exit status:/p' "$WORK/help" > "$WORK/keys"
[ -s "$WORK/keys" ] || fail "no key lists in --help"
! matches -E '^  [^ ]*#[0-9]' "$WORK/keys" || fail "a key named by its code: $(grep -E '^  [^ ]*#[0-9]' "$WORK/keys")"
matches -x '  Delete        delete the character under the cursor' "$WORK/keys" || fail "no Delete in the field keys"
sed -n '/^Keys in the viewer:/,/^$/p' "$WORK/keys" > "$WORK/viewer"
matches -x '  h             a window of the keys that F1 does not list' "$WORK/viewer" ||
    fail "the viewer's keys lack h: $(cat "$WORK/viewer")"

status=0
"$KELMOT" > "$WORK/banner" 2>&1 || status=$?
[ "$status" = 2 ] || fail "kelmot without a file ended with $status"
matches -x 'The other keys: h in the listing, or kelmot --help' "$WORK/banner" || fail "banner: $(cat "$WORK/banner")"
echo "PASS"
