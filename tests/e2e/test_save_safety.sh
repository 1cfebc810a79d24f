#!/usr/bin/env bash
# F2 onto the file being viewed (by its own name and through a symlink) is
# refused and leaves it byte for byte as it was; F2 onto another existing
# file replaces it with the listing.
. "$(dirname "$0")/lib.sh"

cp "$SRC/samples/tour.hobeta" "$WORK/victim.hobeta"
ln -s victim.hobeta "$WORK/link.hobeta"
printf 'old text that must go\n' > "$WORK/other.txt"
sum_before=$(sha256sum < "$WORK/victim.hobeta")

start_shell 80 25
run_cmd "cd $WORK && $KELMOT victim.hobeta"
wait_for 'NAME:'


for name in victim.hobeta link.hobeta "$WORK/victim.hobeta"; do
    type_in_save_dialog "$name"
    wait_for "Can't save the listing to"
    pane | matches 'It is the file being viewed' || fail "no reason given for refusing $name"
    keys Space
    wait_gone "Can't save the listing to"
done
[ "$(sha256sum < "$WORK/victim.hobeta")" = "$sum_before" ] || fail "the viewed file was changed"
[ -L "$WORK/link.hobeta" ] || fail "the symlink was replaced"

type_in_save_dialog other.txt
wait_gone 'Save file as:'
keys F10
expect_clean_terminal
grep -q 'PRINT' "$WORK/other.txt" || fail "other.txt does not hold the listing"
grep -q 'old text' "$WORK/other.txt" && fail "other.txt still holds its old text"
[ "$(sha256sum < "$WORK/victim.hobeta")" = "$sum_before" ] || fail "the viewed file was changed"
ls -A "$WORK" | matches '^\.other' && fail "a temporary file was left behind"
echo "PASS"
