#!/usr/bin/env bash
# --save never takes another user's file: in a world-writable directory with
# the sticky bit (like /tmp), kelmot run as nobody leaves root's file as it
# is, with a message and status 1; and root leaves nobody's file alone too.
# Needs root (to act as another user); skipped (77) otherwise.
# Usage: test_save_other_user.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
KELMOT=$1
SRC=$2

[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to run kelmot as another user"; exit 77; }
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
as_nobody true 2> /dev/null || as_nobody() { runuser -u nobody -- "$@"; }
as_nobody true 2> /dev/null || { echo "SKIP: neither setpriv nor runuser can act as nobody"; exit 77; }

chmod 0755 "$WORK"
cp "$SRC/samples/tour.hobeta" "$WORK/"
chmod 0644 "$WORK/tour.hobeta"
mkdir "$WORK/shared"
chmod 1777 "$WORK/shared"

printf "root's\n" > "$WORK/shared/roots.txt"
chmod 0666 "$WORK/shared/roots.txt"
printf "nobody's\n" > "$WORK/shared/nobodys.txt"
chown nobody:nogroup "$WORK/shared/nobodys.txt"

# expect_refused FILE CONTENT COMMAND...: the save is refused and FILE keeps CONTENT.
expect_refused() {
    local file=$1 content=$2 status=0
    shift 2
    "$@" --save="$file" "$WORK/tour.hobeta" 2> "$WORK/err" || status=$?
    [ "$status" = 1 ] || fail "$* --save=$file gave status $status"
    [ "$(cat "$WORK/err")" = "kelmot: can't save the listing to $file: It belongs to another user" ] ||
        fail "$* --save=$file said: $(cat "$WORK/err")"
    [ "$(cat "$file")" = "$content" ] || fail "$file was replaced"
}

expect_refused "$WORK/shared/roots.txt" "root's" as_nobody "$KELMOT"
expect_refused "$WORK/shared/nobodys.txt" "nobody's" "$KELMOT"
[ "$(stat -c %U "$WORK/shared/nobodys.txt")" = nobody ] || fail "nobody's file changed hands"

# A file of one's own in the same directory is saved as usual.
as_nobody "$KELMOT" --save="$WORK/shared/new.txt" "$WORK/tour.hobeta" || fail "nobody could not save a new file"
as_nobody "$KELMOT" --save="$WORK/shared/new.txt" "$WORK/tour.hobeta" || fail "nobody could not replace its own file"
