#!/usr/bin/env bash
# Titles keep the names, in a real terminal 132 columns wide: a disk image
# read from a zip archive deep in folders keeps the label and the member's
# name on the catalogue's title row, the path giving way in its middle.
. "$(dirname "$0")/lib.sh"
needs zip zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
printf '10 REM first\n' > one.bas
printf '10 REM second\n' > two.bas
zmakebas -r -o one.raw one.bas
zmakebas -r -o two.raw two.bas
member=games/$(printf 'm%.0s' {1..30})-member.trd
mkdir -p games "$(printf 'd%.0s' {1..70})"
"$MKIMAGE" trd "$member" -L MYLABEL -n first one.raw -n second two.raw
zip_path=$(printf 'd%.0s' {1..70})/$(printf 'z%.0s' {1..30}).zip
zip -q "$zip_path" "$member"

start_shell 132 25
run_cmd "$KELMOT $WORK/$zip_path"
wait_for '^#   Name'
title=$(row 1 | sed 's/ *$//')
case "$title" in
    "TR-DOS image: "*"...zzz"*".zip  \"MYLABEL\"  (read from $member in the zip archive)") ;;
    *) fail "title row: '$title'" ;;
esac
[ "${#title}" -le 131 ] || fail "title row of ${#title} characters"
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal
