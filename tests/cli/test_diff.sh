#!/usr/bin/env bash
# --diff through the real binary on two versions of a program (a line
# changed, one removed, one added, far apart and close together): the hunks
# are GNU diff -u's on the two printed listings, status 1; the same
# program twice prints nothing, status 0; PROGRAM arguments pick programs
# of one tape; a missing file is status 2.
# Usage: test_diff.sh KELMOT
. "$(dirname "$0")/lib.sh"
KELMOT=$1
cd "$WORK"

for n in $(seq 1 30); do echo "$((n * 10)) PRINT $n"; done > a.bas
sed -e 's/^30 PRINT 3$/30 PRINT "three"/' -e '/^200 /d' -e '/^210 /d' a.bas > b.bas
echo '305 GO TO 10' >> b.bas
zmakebas -n one -o a.tap a.bas
zmakebas -n two -o b.tap b.bas

status=0
"$KELMOT" --diff a.tap b.tap > got 2> err || status=$?
[ "$status" = 1 ] || fail "--diff of two versions ended with $status: $(cat err)"
[ "$(head -n 2 got)" = $'--- a.tap\n+++ b.tap' ] || fail "--diff headings: $(head -n 2 got)"
"$KELMOT" --print a.tap > a.txt
"$KELMOT" --print b.tap > b.txt
diff -u a.txt b.txt | tail -n +3 > want || true
same_output "--diff against diff -u" 'tail -n +3 got' 'cat want'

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
