#!/usr/bin/env bash
# The viewer keeps its place and its windows tell the truth, in a real
# terminal: a loader with three lines numbered 0 keeps the same one on top
# through the switches; go-to names which of them it reached and steps on;
# Esc after a notice only puts the notice away; the dialogs show their own
# key bar; F2 takes a name longer than its field; COLUMNS and LINES that
# disagree with the terminal do not clip the screen.
. "$(dirname "$0")/lib.sh"

MKHOBETA="$(dirname "$KELMOT")/mkhobeta"
cd "$WORK"
# Tokenised lines: number (high byte first), length, body, ENTER. 0xF5 is PRINT.
perl -e 'sub line { my ($n, $b) = @_; $b .= "\x0d"; return pack("n v", $n, length $b) . $b }
         print line(0, "\xf5\"zero one\""), line(0, "\xf5\"zero two\""), line(0, "\xf5\"zero three\""),
               line(5, "\xf5\"five\"");
         print line($_ * 10, "\xf5\"filler\"") for 1 .. 40;' > loader.raw
"$MKHOBETA" -n loader loader.raw loader.hobeta

# Every key before this one has been handled once the help window shows.
settled() {
    keys F1
    wait_for 'Keyboard reference'
    keys Escape
    wait_gone 'Keyboard reference'
}

start_shell 80 25
run_cmd "$KELMOT loader.hobeta"
wait_row 2 '^    0 PRINT "zero one"'
# The second of the three: a look-up by number would find another.
keys Down
wait_row 2 '^    0 PRINT "zero two"'
for key in F3 F4 F8 m m F8 F4 F3; do
    keys "$key"
    settled
    row 2 | matches '0 PRINT "zero two"' || fail "after $key the top row is '$(row 2)'"
done

# Go-to with a repeated number: the first, and the same number again steps on.
for which in "1st:zero one" "2nd:zero two" "3rd:zero three" "1st:zero one"; do
    keys F5
    wait_row 25 '^EnterOK +EscCancel'
    t send-keys -t e2e -l 0
    keys Enter
    wait_row 25 "^At line 0 \\(${which%%:*} of 3\\); F5 0 again: the next"
    row 2 | matches "0 PRINT \"${which#*:}\"" || fail "go to 0 (${which%%:*}): top row '$(row 2)'"
done

# Esc right after a notice only dismisses it; the viewer stays.
keys Escape
wait_row 25 '^1Help +2SaveAs'
keys D
wait_row 25 '^No USR call'
keys Escape
wait_row 25 '^1Help +2SaveAs'
row 1 | matches '^NAME: loader' || fail "the viewer went away: $(row 1)"

# The help window's own bar; the listing's comes back when it closes.
keys F1
wait_row 25 '^EscClose'
keys Escape
wait_row 25 '^1Help +2SaveAs 3CtrlCd 4RlNum  5GoTo'

# A name longer than the field is taken whole.
long=$(printf 'n%.0s' {1..90})-end.txt
save_in_dialog 'Save file as:' "$long"
[ -s "$long" ] || fail "the long name got no listing"
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal

# COLUMNS and LINES that say 20x5 in an 80x25 terminal: the whole screen.
start_shell 80 25
run_cmd "COLUMNS=20 LINES=5 $KELMOT loader.hobeta"
wait_row 25 '^1Help +2SaveAs 3CtrlCd 4RlNum  5GoTo   6       7       8ShREM  9       10Quit'
row 1 | matches 'BASIC SIZE' || fail "title cut: $(row 1)"
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10 with COLUMNS=20"
expect_clean_terminal
