#!/usr/bin/env bash
# --diff through the real binary, against GNU diff -u of the two --print
# listings, on a table of two versions of a program: an empty side, one
# line, changes side by side, changes six and seven kept lines apart (one
# hunk, two), at the end, a block of lines; each is status 1. The same
# program twice prints nothing, status 0; PROGRAM arguments pick programs
# of one tape; a missing file is status 2.
# Usage: test_diff.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1
for tool in zmakebas diff; do
    command -v "$tool" > /dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
diff --version | matches 'GNU diffutils' || { echo "SKIPPED: diff is not GNU diff"; exit 77; }
cd "$WORK"

for n in $(seq 1 30); do echo "$((n * 10)) PRINT $n"; done > a.bas
zmakebas -n one -o a.tap a.bas
: > empty.bas
zmakebas -n empty -o empty.tap empty.bas

# CASE SED-SCRIPT: b.tap is a.bas through the script; --diff a.tap b.tap
# must be diff -u's hunks of the two listings.
against_diff() {
    local name=$1 script=$2
    sed -e "$script" a.bas > "$name.bas"
    zmakebas -n two -o "$name.tap" "$name.bas"
    compare "$name" a.tap "$name.tap"
}
# CASE A B: --diff A B against diff -u of their listings.
compare() {
    local name=$1 status=0
    "$KELMOT" --diff "$2" "$3" > "$name.got" 2> "$name.err" || status=$?
    [ "$status" = 1 ] || fail "$name: --diff ended with $status: $(cat "$name.err")"
    [ "$(head -n 2 "$name.got")" = "--- $2"$'\n'"+++ $3" ] || fail "$name: headings $(head -n 2 "$name.got")"
    "$KELMOT" --print "$2" > "$name.a.txt"
    "$KELMOT" --print "$3" > "$name.b.txt"
    status=0
    diff -u "$name.a.txt" "$name.b.txt" > "$name.diff" || status=$?
    [ "$status" = 1 ] || fail "$name: diff -u ended with $status"
    tail -n +3 "$name.diff" > "$name.want"
    same_output "$name: --diff against diff -u" "tail -n +3 $name.got" "cat $name.want"
}

compare empty_before empty.tap a.tap
compare empty_after a.tap empty.tap
echo '10 PRINT 1' > one.bas
echo '10 PRINT 2' > one_changed.bas
zmakebas -n one -o one.tap one.bas
zmakebas -n one -o one_changed.tap one_changed.bas
compare one_line one.tap one_changed.tap
compare empty_to_one empty.tap one.tap
against_diff side_by_side 's/^\(3\|4\)0 PRINT .*/& + 1/'
against_diff six_apart 's/^\(20\|90\) PRINT .*/& + 1/'
against_diff seven_apart 's/^\(20\|100\) PRINT .*/& + 1/'
against_diff at_the_end '$s/.*/& + 1/;$a 305 GO TO 10'
against_diff block '/^1[1-4]0 /s/.*/& + 1/;/^150 /d'
# The first version of this test: one changed, two removed, one added.
against_diff mixed 's/^30 PRINT 3$/30 PRINT "three"/;/^200 /d;/^210 /d;$a 305 GO TO 10'
cp mixed.tap b.tap
cp mixed.want want

status=0
"$KELMOT" --diff a.tap a.tap > same || status=$?
[ "$status" = 0 ] && [ ! -s same ] || fail "the same program: status $status, $(cat same)"

# Two programs of one tape, each named after its FILE.
cat a.tap b.tap > both.tap
status=0
"$KELMOT" --diff both.tap '#1' both.tap two > named || status=$?
[ "$status" = 1 ] || fail "programs of one tape ended with $status"
cmp -s <(tail -n +3 named) want || fail "programs of one tape: $(cat named)"
[ "$(head -n 1 named)" = '--- both.tap:#1' ] || fail "named heading: $(head -n 1 named)"

status=0
"$KELMOT" --diff a.tap no-such.tap > /dev/null 2> err || status=$?
[ "$status" = 2 ] || fail "a missing file ended with $status"
echo "PASS"
