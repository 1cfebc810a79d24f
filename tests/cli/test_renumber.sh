#!/usr/bin/env bash
# --renumber through the real binary: the renumbered tape is what zmakebas
# makes of the text renumbered by hand (autostart line included), and
# Debian's listbasic lists it; a computed target, and a literal USR whose
# code moved, are named on standard error; numbers above 9999 are refused with status 1 and nothing printed.
# Usage: test_renumber.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas
KELMOT=$1
cd "$WORK"

printf '5 GO SUB VAL "7"\n7 GO TO 5+x\n9 RETURN\n' > old.bas
printf '100 GO SUB VAL "200"\n200 GO TO 5+x\n300 RETURN\n' > new.bas
zmakebas -a 7 -n prog -o old.tap old.bas
zmakebas -a 200 -n prog -o new.tap new.bas
"$KELMOT" --renumber=100,100 --format=tap old.tap > got.tap 2> err || fail "--renumber failed: $(cat err)"
cmp -s new.tap got.tap || fail "renumbered tape differs: $(cmp new.tap got.tap)"
matches -Fx 'kelmot: old.tap: prog: line 200 (was 7): GO TO is computed; left as it is' err || fail "warnings: $(cat err)"
# Code in a REM that a literal USR calls moves when the lines before it
# grow: the call is named, with where its code went.
printf '10 GO TO 20: RANDOMIZE USR 23788\n20 REM abc\n' > usr.bas
zmakebas -a 10 -n usr -o usr.tap usr.bas
"$KELMOT" --renumber=1000,10 --format=tap usr.tap > /dev/null 2> err || fail "--renumber of usr.tap: $(cat err)"
[ "$(cat err)" = "kelmot: usr.tap: usr: line 1000: USR 23788 now points 2 bytes before its code (moved to 23790)" ] ||
    fail "moved code: $(cat err)"
if command -v listbasic > /dev/null; then
    listbasic got.tap | matches -F 'GO SUB VAL "200"' || fail "listbasic listed: $(listbasic got.tap)"
else
    skipped "listbasic (fuse-emulator-utils) is not installed"
fi

status=0
"$KELMOT" --renumber=9000,1000 --print old.tap > out 2> err || status=$?
[ "$status" = 1 ] || fail "renumbering above 9999 ended with $status"
[ ! -s out ] || fail "renumbering above 9999 printed: $(cat out)"
matches -F 'would reach 11000, above 9999' err || fail "refusal: $(cat err)"
status=0
"$KELMOT" --renumber=10,0 old.tap > /dev/null 2> err || status=$?
[ "$status" = 2 ] || fail "--renumber=10,0 ended with $status"
echo "PASS"
