#!/usr/bin/env bash
# -r through the real binary passes nothing over in silence: a Spectrum
# file (by content or by its extension) that is refused gets its line on
# standard error, with the --force hint where --force opens it, and the
# status tells; files below paths longer than the system's PATH_MAX are
# read; the only file found still gets its heading.
# Usage: test_recursive_reports.sh KELMOT MKHOBETA MKIMAGE
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKHOBETA=$2
MKIMAGE=$3

printf '10 POKE 23606,0\n' > "$WORK/p.bas"
zmakebas -r -o "$WORK/p.raw" "$WORK/p.bas"
T=$WORK/games
mkdir "$T"
"$MKHOBETA" -n poker "$WORK/p.raw" "$T/good.hobeta"
"$MKIMAGE" p3 "$T/plus3.bin" -x "$WORK/p.raw"
cp "$T/good.hobeta" "$T/checksum.\$B"
printf '\377' | dd of="$T/checksum.\$B" bs=1 seek=15 conv=notrunc 2> /dev/null
printf 'no disk at all\n' > "$T/garbage.udi"
printf 'not a Spectrum file\n' > "$T/readme.txt"
# A whole HoBeta CODE file (a screen) holds no BASIC: passed over, as a disk
# without programs is, not refused.
perl -e '$h = pack("A8 a1 v v C C", "screen", "C", 16384, 6912, 0, 27);
    $s = 0; $s += $_ for unpack("C*", $h);
    print $h, pack("v", ($s * 257 + 105) & 0xffff), "\0" x 6912' > "$T/screen.\$C"

# Twenty levels of 250-byte names: the file's path is over 5,000 bytes.
name=$(printf 'd%.0s' $(seq 250))
deep=$T
(
    cd "$T"
    for _ in $(seq 20); do mkdir "$name" && cd -P "$name"; done
    cp "$T/good.hobeta" deep.hobeta
)
for _ in $(seq 20); do deep=$deep/$name; done
[ ${#deep} -gt 4096 ] || fail "the deep path is only ${#deep} bytes"

run() {
    local status=0
    "$KELMOT" "$@" < /dev/null > "$WORK/out" 2> "$WORK/err" || status=$?
    echo "$status"
}

status=$(run -r --find=poke "$T")
[ "$status" = 2 ] || fail "-r --find over refused files gave status $status"
[ "$(cat "$WORK/err")" = "$T/checksum.\$B isn't HoBeta Basic file: its header checksum is wrong (--force opens it anyway)
$T/garbage.udi isn't HoBeta Basic file
$T/plus3.bin has a wrong +3DOS header checksum (--force opens it anyway)" ] || fail "-r --find said: $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "$deep/deep.hobeta:10: POKE 23606,0
$T/good.hobeta:10: POKE 23606,0" ] || fail "-r --find printed: $(cat "$WORK/out")"

# --force opens both; the damaged .udi still counts.
status=$(run -r --find=poke --force --count "$T")
[ "$status" = 2 ] || fail "-r --find --force gave status $status"
[ "$(grep -c ':1$' "$WORK/out")" = 4 ] || fail "-r --find --force counted: $(cat "$WORK/out")"
[ "$(cat "$WORK/err")" = "$T/garbage.udi isn't HoBeta Basic file" ] || fail "-r --find --force said: $(cat "$WORK/err")"

status=$(run -r --list "$T")
[ "$status" = 1 ] || fail "-r --list over refused files gave status $status"
grep -qx "== $deep/deep.hobeta ==" "$WORK/out" || fail "-r --list did not list the deep file"

# Named on the command line, the CODE file is refused in the viewer's words.
status=$(run --find=poke "$T/screen.\$C" "$T/good.hobeta")
[ "$status" = 2 ] || fail "--find with a named CODE file gave status $status"
[ "$(cat "$WORK/err")" = "$T/screen.\$C isn't HoBeta Basic file" ] || fail "a named CODE file: $(cat "$WORK/err")"

# The only file found is named all the same.
mkdir "$WORK/one"
cp "$T/good.hobeta" "$WORK/one/"
status=$(run -r --print "$WORK/one")
[ "$status" = 0 ] || fail "-r --print of one file gave status $status"
[ "$(head -1 "$WORK/out")" = "== $WORK/one/good.hobeta: 1 poker ==" ] || fail "-r --print of one file: $(cat "$WORK/out")"
status=$(run -r --list "$WORK/one")
[ "$status" = 0 ] || fail "-r --list of one file gave status $status: $(cat "$WORK/err")"
[ "$(head -1 "$WORK/out")" = "== $WORK/one/good.hobeta ==" ] || fail "-r --list of one file: $(cat "$WORK/out")"
