#!/usr/bin/env bash
# The real binary over several files and directories through a pipe:
# --find's lines and statuses over a tape (read with libspectrum, which is
# loaded only then) and HoBeta files, --print's headings, a failing file,
# and an executable that does not name libspectrum or libzip among the
# libraries loaded at start-up.
# Usage: test_several.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
SRC=$2

if command -v readelf > /dev/null; then
    needed=$(readelf -d "$KELMOT") || fail "readelf could not read $KELMOT"
    needed=$(grep NEEDED <<< "$needed") || fail "readelf names no library that $KELMOT needs"
    if grep -Eq 'libspectrum|libzip' <<< "$needed"; then fail "loaded at start-up: $needed"; fi
else
    skipped "readelf is not installed: the libraries loaded at start-up were not checked"
fi

mkdir -p "$WORK/games/more"
printf '%s\n' '10 POKE 23606,0' '20 PRINT "poke me"' > "$WORK/p.bas"
zmakebas -n poker -o "$WORK/games/poker.tap" "$WORK/p.bas"
cp "$SRC/samples/tour.hobeta" "$WORK/games/more/"
printf 'not a Spectrum file\n' > "$WORK/games/readme.txt"

# expect_status STATUS ARGS...: kelmot ARGS into a pipe, its output in out and
# err, and its exit status checked.
expect_status() {
    local want=$1; shift
    local got
    set +o pipefail
    "$KELMOT" "$@" < /dev/null 2> "$WORK/err" | cat > "$WORK/out"
    got=${PIPESTATUS[0]}
    set -o pipefail
    [ "$got" = "$want" ] || fail "kelmot $* exited with $got, not $want: $(cat "$WORK/err")"
}

expect_status 0 -r --find='poke 23606' "$WORK/games"
[ "$(cat "$WORK/out")" = "$WORK/games/poker.tap:poker:10: POKE 23606,0" ] || fail "--find printed: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--find -r complained: $(cat "$WORK/err")"

expect_status 0 -r -E --find='^ *[0-9]+ poke' --count "$WORK/games"
[ "$(cat "$WORK/out")" = "$WORK/games/more/tour.hobeta:1
$WORK/games/poker.tap:poker:1" ] || fail "--count printed: $(cat "$WORK/out")"

expect_status 1 -r --find='no such words' "$WORK/games"
[ ! -s "$WORK/out" ] || fail "a search without matches printed: $(cat "$WORK/out")"

expect_status 2 --find=poke "$WORK/games/poker.tap" "$WORK/games/readme.txt"
[ "$(cat "$WORK/err")" = "$WORK/games/readme.txt isn't HoBeta Basic file" ] || fail "a named text file: $(cat "$WORK/err")"
grep -q ':poker:20: PRINT "poke me"$' "$WORK/out" || fail "the other file was not searched: $(cat "$WORK/out")"

expect_status 1 --print "$WORK/games/poker.tap" "$WORK/missing" "$SRC/samples/tour.hobeta"
[ "$(cat "$WORK/err")" = "Can't open file $WORK/missing" ] || fail "--print of a missing file: $(cat "$WORK/err")"
[ "$(grep -c '^== ' "$WORK/out")" = 2 ] || fail "--print headings: $(grep '^== ' "$WORK/out")"
grep -qx "== $WORK/games/poker.tap: 1 poker ==" "$WORK/out" || fail "no heading for the tape"
grep -qx "== $SRC/samples/tour.hobeta: 1 tour ==" "$WORK/out" || fail "no heading for the HoBeta file"

# Directories are printed, not viewed.
status=0
script -qec "'$KELMOT' -r '$WORK/games'" /dev/null > "$WORK/tty" 2>&1 || status=$?
[ "$status" = 2 ] || fail "-r on a terminal gave status $status"
grep -q 'directories are printed' "$WORK/tty" || fail "-r on a terminal said: $(cat "$WORK/tty")"
