#!/usr/bin/env bash
# --format=zmakebas through the real binary: a number whose hidden bytes
# zmakebas makes otherwise (.7 and 0.25 as the ROM stores them) and a USR
# call into the REM of a TR-DOS program are named on standard error, line
# by line, while the text on standard output is the same as ever.
# Usage: test_zmakebas_warnings.sh KELMOT MKHOBETA
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
MKHOBETA=$2

# Line 10 stands at PROG 23867 on a TR-DOS disk: its REM body at 23906.
cat > "$WORK/prog.bas" <<'BAS'
10 RANDOMIZE USR 23906: PRINT .7;0.25: REM code
20 PRINT .7
BAS
zmakebas -r -o "$WORK/prog.raw" "$WORK/prog.bas"
# zmakebas's .7 and 0.25 in line 10 become the ROM's; line 20 keeps its own.
"$MKHOBETA" -n prog -p 0e8033333333:0e8033333334 -p 0e7f00000000:0e7e7fffffff \
    "$WORK/prog.raw" "$WORK/prog.hobeta"

"$KELMOT" --format=zmakebas "$WORK/prog.hobeta" > "$WORK/out.bas" 2> "$WORK/err" ||
    fail "--format=zmakebas exited with $?"
cat > "$WORK/expected" <<'ERR'
kelmot: line 10: hidden number .7 is stored as 80 33 33 33 34; zmakebas makes 80 33 33 33 33 of its digits .7
kelmot: line 10: hidden number .25 is stored as 7E 7F FF FF FF; zmakebas makes 7F 00 00 00 00 of its digits 0.25
kelmot: line 10: USR 23906 calls into the program at PROG 23867; zmakebas's tape loads it at PROG 23755, 112 bytes lower, and the call misses
ERR
diff -u "$WORK/expected" "$WORK/err" >&2 || fail "warnings differ"
grep -qx '10 RANDOMIZE USR 23906:PRINT .7;0.25:REM code' "$WORK/out.bas" || fail "line 10 not kept: $(cat "$WORK/out.bas")"
grep -qx '20 PRINT .7' "$WORK/out.bas" || fail "line 20 not kept: $(cat "$WORK/out.bas")"

# The warnings are true: zmakebas gives back other bytes, in line 10 only.
zmakebas -r -o "$WORK/again.raw" "$WORK/out.bas"
cmp -s "$WORK/prog.raw" "$WORK/again.raw" || fail "zmakebas did not give back its own bytes"
