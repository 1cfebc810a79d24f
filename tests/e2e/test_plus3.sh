#!/usr/bin/env bash
# +3 files in a real terminal: a disk's catalogue, a program from it whose
# title says [128K] and whose PLAY is a keyword; a NextBASIC +3DOS file
# opening with its notice on the key-bar row until the next key.
. "$(dirname "$0")/lib.sh"

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '\x00\x0a\x05\x00\xa4"a"\x0d' > play.raw
printf '\x00\x0a\x03\x00\x91x\x0d' > next.raw
"$MKIMAGE" dsk disk.dsk -n PLAY.BAS -a 10 play.raw -n OTHER.BAS play.raw
"$MKIMAGE" p3 next.bas -n next next.raw

start_shell 80 25
run_cmd "$KELMOT disk.dsk"
wait_for '^#   Name'
row 1 | matches '^+3 disk: disk.dsk' || fail "catalogue title: $(row 1)"
keys Enter
wait_for '^[+]3DOS: PLAY.BAS'
row 1 | matches '\[128K\]$' || fail "program title: $(row 1)"
wait_for '^   10 PLAY "a"'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal

start_shell 80 25
run_cmd "$KELMOT next.bas"
wait_for '^   10 DEFPROC x'
row 1 | matches '\[Next\]$' || fail "NextBASIC title: $(row 1)"
keys q
[ "$(last_status)" = 0 ] || fail "status after q"
expect_clean_terminal

start_shell 80 25
run_cmd "$KELMOT --basic=48 next.bas"
wait_for '^   10 \[145\]x'
row 25 | matches 'NextBASIC: extended keywords shown as codes' || fail "no notice: $(row 25)"
keys Down
wait_for_gone() { for _ in $(seq 50); do row 25 | matches NextBASIC || return 0; sleep 0.1; done; return 1; }
wait_for_gone || fail "the notice stayed after a key"
keys q
[ "$(last_status)" = 0 ] || fail "status after q"
expect_clean_terminal
echo "PASS"
