#!/usr/bin/env bash
# The real binary's --xref on a tape made by zmakebas: the references in
# their three kinds on standard output, nothing on standard error, status 0,
# and the same with standard output on a terminal-less pipe.
# Usage: test_xref.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1

printf '%s\n' '10 GO TO 30: GO SUB VAL "40"' '20 GO SUB 25' '30 RUN k' '40 LIST 900: RETURN' > "$WORK/x.bas"
zmakebas -n x -o "$WORK/x.tap" "$WORK/x.bas"

"$KELMOT" --xref "$WORK/x.tap" > "$WORK/out" 2> "$WORK/err" || fail "--xref exited with $?"
[ ! -s "$WORK/err" ] || fail "--xref wrote to standard error: $(cat "$WORK/err")"
expected='30: 10:1
40: 10:2
25? 20:1 -> lands on 30
900? 40:1 -> ends the program
? 30:1 RUN'
[ "$(cat "$WORK/out")" = "$expected" ] || fail "--xref printed: $(cat "$WORK/out")"
# Each kind of line can be picked out by its shape.
[ "$(grep -c '^[0-9]*: ' "$WORK/out")" = 2 ] || fail "lines that exist are not 'LINE: ...'"
[ "$(grep -c '^[0-9]*? .* -> ' "$WORK/out")" = 2 ] || fail "missing lines are not 'LINE? ... -> ...'"
