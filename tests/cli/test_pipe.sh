#!/usr/bin/env bash
# The real binary with standard output in a pipe or a file: the listing is
# printed instead of the view opened, nothing but the listing reaches
# standard output, a reader that goes away early ends it without a word, and
# an output that cannot be written is reported.
# Usage: test_pipe.sh KELMOT SOURCE_DIR
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
SRC=$2
sample=$SRC/samples/adventure.hobeta

"$KELMOT" --print "$sample" > "$WORK/print.txt" 2> "$WORK/err"
[ ! -s "$WORK/err" ] || fail "--print wrote to standard error: $(cat "$WORK/err")"
[ "$(wc -l < "$WORK/print.txt")" -gt 300 ] || fail "--print gave no whole listing"
grep -q $'\e' "$WORK/print.txt" && fail "escape codes in a file without --color"

# Without --print a pipe gets the same listing, with status 0.
"$KELMOT" "$sample" 2> "$WORK/err" < /dev/null | cat > "$WORK/cat.txt"
[ "${PIPESTATUS[0]}" = 0 ] || fail "kelmot FILE | cat exited with ${PIPESTATUS[0]}"
[ ! -s "$WORK/err" ] || fail "kelmot FILE | cat wrote to standard error: $(cat "$WORK/err")"
cmp -s "$WORK/print.txt" "$WORK/cat.txt" || fail "kelmot FILE | cat differs from --print"

set +o pipefail
"$KELMOT" --print "$sample" 2> "$WORK/err" | head -3 > "$WORK/head.txt"
status=${PIPESTATUS[0]}
set -o pipefail
[ "$status" = 0 ] || [ "$status" = 141 ] || fail "| head -3 ended kelmot with $status"
[ ! -s "$WORK/err" ] || fail "| head -3 made kelmot write to standard error: $(cat "$WORK/err")"
head -3 "$WORK/print.txt" | cmp -s - "$WORK/head.txt" || fail "head -3 did not get the first three lines"

# A reader that has gone before the first write: with SIGPIPE as usual the
# signal ends kelmot; with SIGPIPE ignored (as some parents leave it) the
# write fails with EPIPE and kelmot ends with the same status. Silent both
# ways.
for ignore in 0 1; do
    status=0
    perl -e '$SIG{PIPE} = "IGNORE" if shift; pipe(my $r, my $w) or die; close $r;
             open(STDOUT, ">&", $w) or die; exec @ARGV or die' \
        "$ignore" "$KELMOT" --print "$sample" 2> "$WORK/err" || status=$?
    [ "$status" = 141 ] || fail "closed pipe (SIGPIPE ignored: $ignore) gave status $status"
    [ ! -s "$WORK/err" ] || fail "closed pipe (SIGPIPE ignored: $ignore): $(cat "$WORK/err")"
done

# A full disk: one line naming standard output and the reason, status 1.
for args in "--print $sample" "$sample" "--help" "--version"; do
    status=0
    # shellcheck disable=SC2086
    "$KELMOT" $args > /dev/full 2> "$WORK/err" || status=$?
    [ "$status" = 1 ] || fail "kelmot $args > /dev/full gave status $status"
    [ "$(cat "$WORK/err")" = "kelmot: can't write to standard output: No space left on device" ] ||
        fail "kelmot $args > /dev/full said: $(cat "$WORK/err")"
done

# Command-line mistakes: one line on standard error, status 2, nothing out.
status=0
"$KELMOT" --frobnicate "$sample" > "$WORK/out" 2> "$WORK/err" || status=$?
[ "$status" = 2 ] || fail "unknown option gave status $status"
[ ! -s "$WORK/out" ] || fail "unknown option wrote to standard output"
[ "$(cat "$WORK/err")" = "kelmot: unknown option '--frobnicate'; see 'kelmot --help'" ] ||
    fail "unknown option said: $(cat "$WORK/err")"

# Damaged files that once crashed the reading: a Warajevo tape whose reader
# asked for gigabytes, a .z80 snapshot with a page cut short. One line each,
# status 1, nothing out.
corpus=$SRC/fuzz/corpus-containers
cp "$corpus/warajevo-asks-for-gigabytes" "$WORK/w.tap"
cp "$corpus/z80-short-page" "$WORK/s.z80"
while IFS='|' read -r file message; do
    status=0
    "$KELMOT" --print "$WORK/$file" > "$WORK/out" 2> "$WORK/err" || status=$?
    [ "$status" = 1 ] || fail "$file gave status $status"
    [ ! -s "$WORK/out" ] || fail "$file wrote to standard output"
    [ "$(cat "$WORK/err")" = "$WORK/$file $message" ] || fail "$file said: $(cat "$WORK/err")"
done <<'CASES'
w.tap|is a Warajevo tape file, which kelmot doesn't read (tapeconv makes a .tzx of it)
s.z80|is a damaged snapshot
CASES

# --format=zmakebas: zmakebas makes the same program again from what is
# printed, with the command line the first line names.
printf '10 PRINT "\\a\\{16}\\{2}x\\*`\\@": REM \\{245}\\:.\\{92}\n20 GO TO 10\n' > "$WORK/z.bas"
zmakebas -r -o "$WORK/z.raw" "$WORK/z.bas" && zmakebas -a 10 -n zed -o "$WORK/z.tap" "$WORK/z.bas" ||
    fail "zmakebas could not make the fixture"
"$KELMOT" --format=zmakebas "$WORK/z.tap" > "$WORK/z2.bas" 2> "$WORK/err" || fail "--format=zmakebas failed"
[ ! -s "$WORK/err" ] || fail "--format=zmakebas said: $(cat "$WORK/err")"
head -n 1 "$WORK/z2.bas" | matches -x '# zmakebas -a 10 -n "zed" -o zed.tap this.bas' ||
    fail "--format=zmakebas began: $(head -n 1 "$WORK/z2.bas")"
zmakebas -r -o "$WORK/z2.raw" "$WORK/z2.bas" && cmp -s "$WORK/z.raw" "$WORK/z2.raw" ||
    fail "zmakebas made another program of: $(cat "$WORK/z2.bas")"

# A file whose name starts with a dash, after "--".
cp "$sample" "$WORK/-x"
(cd "$WORK" && "$KELMOT" --print -- -x > dash.txt) || fail "kelmot -- -x failed"
cmp -s "$WORK/print.txt" "$WORK/dash.txt" || fail "kelmot -- -x printed something else"
echo "PASS"
