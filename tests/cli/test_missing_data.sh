#!/usr/bin/env bash
# What is really missing, through the real binary: a TR-DOS program's
# variables, whose end marker is the first byte of the trailer, are whole;
# an area that breaks off is named with where and why. A disk image cut
# before or inside a file, an entry of no sectors, a cut tape: the listing
# as far as it goes, one line on standard error naming the file, the entry
# and what is missing, status 1 in every print mode (2 under --find). A
# HoBeta header with nothing behind it says so.
# Usage: test_missing_data.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$(realpath "$1")
MKIMAGE="$(dirname "$KELMOT")/mkimage"
MKHOBETA="$(dirname "$KELMOT")/mkhobeta"
cd "$WORK"

# put16 FILE OFFSET VALUE: a little-endian word into the file.
put16() {
    printf "$(printf '\\%03o\\%03o' $(($3 & 255)) $(($3 >> 8)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
# fix_hobeta_sum FILE: the header checksum for the bytes it has now.
fix_hobeta_sum() {
    local sum=0 b
    for b in $(od -An -tu1 -N15 "$1"); do sum=$((sum + b)); done
    put16 "$1" 15 $(((sum * 257 + 105) & 65535))
}
# run NAME EXPECTED_STATUS COMMAND...: stdout to NAME.out, stderr to NAME.err.
run() {
    local name=$1 want=$2 status=0
    shift 2
    "$@" > "$name.out" 2> "$name.err" || status=$?
    [ "$status" = "$want" ] || fail "$name: status $status, not $want; stderr: $(cat "$name.err")"
}

# --- Variables: a = 1 and n$ = "x" behind a one-line program.
printf '10 PRINT a\n' > prog.bas
zmakebas -r -o prog.raw prog.bas
size=$(stat -c %s prog.raw)
printf '\x61\x00\x00\x01\x00\x00\x4e\x01\x00x' > vars.bin
printf '\x61\x00\x00\x01\x00\x00\x4e\x05\x00x' > broken.bin  # n$ says 5 characters
for kind in vars broken; do
    cat prog.raw "$kind.bin" > "$kind.raw"
    "$MKHOBETA" -n "$kind" -a 10 "$kind.raw" "$kind.hobeta"
    put16 "$kind.hobeta" 11 "$size"  # the program's length; `start` keeps the variables
    fix_hobeta_sum "$kind.hobeta"
    "$MKIMAGE" trd "$kind.trd" -n "$kind" -a 10 "$kind.raw"
    put16 "$kind.trd" 11 "$size"
done
for file in vars.hobeta vars.trd; do
    run "$file" 0 "$KELMOT" --print --vars "$file"
    printf '   10 PRINT a\n---- variables ----\na = 1\nn$ = "x"\n' | cmp -s - "$file.out" \
        || fail "$file: printed $(cat "$file.out")"
    [ ! -s "$file.err" ] || fail "$file: said $(cat "$file.err")"
done
damage='damaged variables area at byte 6: string n$ of 5 characters runs past the end of the area'
for file in broken.hobeta broken.trd; do
    run "$file" 1 "$KELMOT" --print --vars "$file"
    [ "$(tail -1 "$file.out")" = "[$damage]" ] || fail "$file: printed $(cat "$file.out")"
    place=$file
    [ "$file" = broken.trd ] && place="$file: broken"
    [ "$(cat "$file.err")" = "$place: $damage" ] || fail "$file: said $(cat "$file.err")"
    # Without --vars the area is not asked for.
    run "$file.plain" 0 "$KELMOT" --print "$file"
done

# --- Images cut before and inside a file: "short" in sector 16, "long" in 17 to 48.
for ((i = 1; i <= 199; i++)); do echo "$((i * 10)) PRINT \"line number $i of a long program\""; done > long.bas
printf '10 REM short\n' > short.bas
zmakebas -r -o long.raw long.bas
zmakebas -r -o short.raw short.bas
"$MKIMAGE" trd disk.trd -n short short.raw -n long -a 10 long.raw
head -c 9000 disk.trd > inside.trd
head -c 4096 disk.trd > before.trd
cp disk.trd zero.trd
printf '\0' | dd of=zero.trd bs=1 seek=13 conv=notrunc 2>/dev/null  # "short" has no sectors

run whole 0 "$KELMOT" --print disk.trd long
cut='inside.trd: long: data cut short: 4,648 of 8,051 bytes'
for mode in --print --format=zmakebas --format=html --color=always --vars --disassemble --xref --audit; do
    run "inside$mode" 1 "$KELMOT" --print "$mode" inside.trd long
    [ "$(cat "inside$mode.err")" = "$cut" ] || fail "inside $mode: said $(cat "inside$mode.err")"
done
# As far as it goes: the first lines as in the whole listing, none beyond.
[ "$(head -3 inside--print.out)" = "$(head -3 whole.out)" ] || fail "cut listing starts $(head -3 inside--print.out)"
lines=$(wc -l < inside--print.out)
[ "$lines" -gt 50 ] && [ "$lines" -lt 199 ] || fail "cut listing has $lines lines"

run before 1 "$KELMOT" --print before.trd long
[ ! -s before.out ] || fail "nothing to print, yet: $(cat before.out)"
[ "$(cat before.err)" = 'before.trd: long: no data in the file' ] || fail "before: said $(cat before.err)"

run zero 1 "$KELMOT" --print zero.trd short
[ "$(cat zero.err)" = 'zero.trd: short: no data in the file' ] || fail "zero: said $(cat zero.err)"

# --list shows every entry, then says what is missing.
run list 1 "$KELMOT" --list inside.trd
grep -q '^#2  long .* data cut short$' list.out || fail "list: $(cat list.out)"
[ "$(cat list.err)" = "$cut" ] || fail "list: said $(cat list.err)"
run list-whole 0 "$KELMOT" --list disk.trd

# Several programs printed: each as far as it goes, the trouble of each told.
run all 1 "$KELMOT" --print zero.trd
grep -q '^== 2 long ==$' all.out || fail "all: $(cat all.out)"
[ "$(cat all.err)" = 'zero.trd: short: no data in the file' ] || fail "all: said $(cat all.err)"

# --find: trouble is status 2, even with a match.
run find 2 "$KELMOT" --find 'line number 3 ' inside.trd
[ "$(cat find.out)" = 'inside.trd:long:30: PRINT "line number 3 of a long program"' ] || fail "find: $(cat find.out)"
[ "$(cat find.err)" = "$cut" ] || fail "find: said $(cat find.err)"
run find-whole 0 "$KELMOT" --find 'line number 3 ' disk.trd

# --- A tape whose data block is cut short.
zmakebas -a 10 -n tapeprog -o long.tap long.bas
head -c 5000 long.tap > cut.tap
run tape 1 "$KELMOT" --print cut.tap
[ "$(cat tape.err)" = 'cut.tap: tapeprog: data cut short: 4,975 of 8,051 bytes' ] || fail "tape: said $(cat tape.err)"

# --- A HoBeta header with nothing behind it.
"$MKHOBETA" prog.raw prog.hobeta
head -c 17 prog.hobeta > header.hobeta
run header 1 "$KELMOT" --print header.hobeta
[ "$(cat header.err)" = 'header.hobeta: no BASIC program after the header' ] || fail "header: said $(cat header.err)"
