#!/usr/bin/env bash
# The catalogue's key bar under the pointer: a left click on a key's name or
# its label acts as that key (Enter opens the chosen program, Esc and 10
# quit), also when there are more entries than rows, so that the row below
# the last one shown is not taken for an entry.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
cd "$WORK"
files=()
for ((i = 1; i <= 30; i++)); do
    printf '10 REM program %d\n20 PRINT "prog%d"\n' "$i" "$i" > "p$i.bas"
    zmakebas -r -o "p$i.raw" "p$i.bas"
    files+=(-n "prog$i" "p$i.raw")
done
"$MKIMAGE" trd many.trd "${files[@]}"

sgr() { t send-keys -t e2e -l $'\e'"[<$1"; }  # "b;x;yM" or "...m", 1-based cells
click() { sgr "0;$1;$2M"; sgr "0;$1;$2m"; }   # left button at column $1, row $2

# click_bar WORD: opens the catalogue and clicks the middle of WORD on the
# key bar (row 25); then waits for a listing or for the shell.
click_bar() {
    local word=$1 bar column
    start_shell 80 25
    run_clean "$KELMOT many.trd"
    wait_for '^# +Name'
    wait_row 25 'Quit'
    row 24 | matches '^#22 ' || fail "the catalogue does not fill the screen: '$(row 24)'"
    bar=$(row 25)
    column=$(awk -v bar="$bar" -v word="$word" 'BEGIN { i = index(bar, word); print i ? i + int(length(word) / 2) : 0 }')
    [ "$column" != 0 ] || fail "no '$word' on the key bar: '$bar'"
    click "$column" 25
    wait_for '^NAME:|^\$ ?$'
}

for word in Enter Open; do
    click_bar "$word"
    row 1 | matches '^NAME: prog1 ' || fail "a click on '$word' opened '$(row 1)', not the chosen program prog1"
    wait_for '^   10 REM program 1$'
    keys F10
    [ "$(last_status)" = 0 ] || fail "status after F10 (opened by a click on '$word')"
    expect_clean_terminal
done

for word in Esc 10; do
    click_bar "$word"
    pane | matches '^NAME:' && fail "a click on '$word' opened '$(row 1)' instead of quitting"
    [ "$(last_status)" = 0 ] || fail "status after a click on '$word'"
    expect_clean_terminal
done
echo "PASS"
