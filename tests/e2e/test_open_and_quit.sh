#!/usr/bin/env bash
# Opening a sample in an 80x25 terminal: the exact title and key bar, then
# Esc and F10 quit and leave the shell's screen and cursor as they were.
. "$(dirname "$0")/lib.sh"

sample="$SRC/samples/tour.hobeta"
title='NAME: tour    .B   SIZE: 2218   BASIC SIZE: 2218   START LINE: 10'
keybar='1Help   2SaveAs 3CtrlCd 4RlNum  5GoTo   6       7       8ShREM  9       10Quit'

for quit in Escape F10; do
    start_shell 80 25
    run_cmd "$KELMOT $sample"
    wait_for "^$title"
    [ "$(row 25)" = "$keybar" ] || fail "key bar is '$(row 25)'"
    # The shipped palette: title black on cyan across the row; key-bar
    # numbers light grey on black, labels black on cyan.
    [ "$(colours 1)" = "0,6*80" ] || fail "title colours: $(colours 1)"
    [ "$(colours 25)" = "7,0*1 0,6*6$(printf ' 7,0*2 0,6*6%.0s' 1 2 3 4 5 6 7 8) 7,0*3 0,6*6" ] ||
        fail "key bar colours: $(colours 25)"
    [ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 0 ] || fail "cursor visible in the listing"
    row 2 | matches '^    1 REM ' || fail "first listing row is '$(row 2)'"
    keys "$quit"
    [ "$(last_status)" = 0 ] || fail "status after $quit is not 0"
    expect_clean_terminal
    # -J joins a command line long enough to wrap (a deep checkout).
    pane -J | matches "kelmot $sample" || fail "the shell's screen did not come back"
done
echo "ok"
