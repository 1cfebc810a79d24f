#!/usr/bin/env bash
# --find through the real binary ends and says what happened, as grep
# does: expressions that make a backtracking matcher run away end at once
# over a 40,000-character REM, back-references are refused with a message
# and status 2, and a write error is status 2 (1 under --print). Also
# --width out of range.
# Usage: test_find_limits.sh KELMOT MKHOBETA
. "$(dirname "$0")/lib.sh"
KELMOT=$1
MKHOBETA=$2

# 10 REM aaaa...: line 10, 40,002 bytes after the REM token.
{
    printf '\000\012\102\234\352'
    head -c 40000 /dev/zero | tr '\0' a
    printf '\015'
} > "$WORK/long.raw"
"$MKHOBETA" "$WORK/long.raw" "$WORK/long.hobeta"

run() {
    local status=0
    timeout 10 "$KELMOT" "$@" < /dev/null > "$WORK/out" 2> "$WORK/err" || status=$?
    echo "$status"
}

# PATTERN STATUS COUNT: without a match 1, with one 0 (and the count).
while read -r pattern want count; do
    status=$(run -E --count --find="$pattern" "$WORK/long.hobeta")
    [ "$status" = "$want" ] || fail "-E --find='$pattern' gave status $status: $(cat "$WORK/err")"
    [ "$(cat "$WORK/out")" = "$WORK/long.hobeta:$count" ] || fail "-E --find='$pattern' printed $(cat "$WORK/out")"
done <<'CASES'
(a|a)*b 1 0
(a|aa)*c 1 0
(a*)*b 1 0
a([a-z]+)*[0-9] 1 0
(a|a)*$ 0 1
rem\s(a+)+$ 0 1
CASES

for pattern in '(a+)\1' '(a|a)*\1b'; do
    status=$(run -E --find="$pattern" "$WORK/long.hobeta")
    [ "$status" = 2 ] || fail "-E --find='$pattern' gave status $status"
    grep -q '^kelmot: --find: back-references .* are not supported' "$WORK/err" || fail "-E --find='$pattern' said: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "-E --find='$pattern' printed $(cat "$WORK/out")"
done

# Too large, also with a mistake or a back-reference behind the repeats.
for pattern in '((a{1000}){1000}){1000}' '((a{1000}){1000}){1000}[' '((a{1000}){1000}){1000}\1'; do
    status=$(run -E --find="$pattern" "$WORK/long.hobeta")
    [ "$status" = 2 ] || fail "-E --find='$pattern' gave status $status"
    grep -q '^kelmot: --find: expression too large' "$WORK/err" || fail "-E --find='$pattern' said: $(cat "$WORK/err")"
done

# A write error: 2 under --find, as grep; 1 under --print.
if [ -w /dev/full ]; then
    for mode in --find=rem --print; do
        status=0
        "$KELMOT" $mode "$WORK/long.hobeta" > /dev/full 2> "$WORK/err" || status=$?
        want=2
        [ "$mode" = --print ] && want=1
        [ "$status" = "$want" ] || fail "$mode into /dev/full gave status $status"
        grep -q "can't write to standard output: No space left on device" "$WORK/err" || fail "$mode into /dev/full said: $(cat "$WORK/err")"
    done
fi

status=$(run --width=2147483648 --print "$WORK/long.hobeta")
[ "$status" = 2 ] || fail "--width=2147483648 gave status $status"
[ "$(cat "$WORK/err")" = "kelmot: --width must be from 80 to 2147483647, not '2147483648'" ] || fail "--width=2147483648: $(cat "$WORK/err")"
