#!/usr/bin/env bash
# The main flows of the viewer in a real terminal: scroll, switch, go to a
# line, save the listing, help, quit; at 80x25 and at 120x40.
. "$(dirname "$0")/lib.sh"

sample="$SRC/samples/adventure.hobeta"
cd "$WORK"

for size in "80 25" "120 40"; do
    set -- $size
    cols=$1 rows=$2
    last=$((rows - 1))  # last listing row
    start_shell "$cols" "$rows"
    run_cmd "$KELMOT $sample"
    wait_for '^NAME: adventur\.B'
    [ "$(row 2)" = '    1 REM Adventure, a long sample program' ] || fail "first row: $(row 2)"

    # One line down, one line up.
    third=$(row 3)
    keys Down
    wait_for "^${third//\$/\\\$}\$"
    [ "$(row 2)" = "$third" ] || fail "Down did not scroll by one line"
    keys Up
    wait_for '^    1 REM Adventure'
    [ "$(row 2)" = '    1 REM Adventure, a long sample program' ] || fail "Up did not come back"

    # A page down keeps one line of overlap.
    bottom=$(row "$last")
    keys NPage
    wait_gone '^    1 REM Adventure'
    [ "$(row 2)" = "$bottom" ] || fail "PgDn: row 2 is '$(row 2)', expected '$bottom'"
    keys PPage
    wait_for '^    1 REM Adventure'

    # End shows the last line on the last listing row; Home goes back.
    keys End
    wait_for 'Thanks for playing'
    row "$last" | matches '^ 9010 PRINT "Thanks for playing."' || fail "End: last row is '$(row "$last")'"
    keys Home
    wait_for '^    1 REM Adventure'

    # Go to line 1000: it stands on the first listing row.
    keys F5
    wait_for 'Line number:'
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "no cursor in the line-number field"
    t send-keys -t e2e -l 1000
    keys Enter
    wait_for '^ 1000 REM verb: take'
    [ "$(row 2)" = ' 1000 REM verb: take' ] || fail "F5 1000: row 2 is '$(row 2)'"
    [ "$(pane_flag cursor_flag)" = 0 ] || fail "cursor left visible after the dialog"

    # Control codes on: the line stays on top, the ENTER shows as [13].
    keys F3
    wait_for '^ 1000 REM verb: take\[13\]'
    keys F3
    wait_for '^ 1000 REM verb: take$'
    # Comments off: the REM text gives way to [skiped].
    keys F8
    wait_for '^ 1000 REM \[skiped\]'
    keys F8
    wait_for '^ 1000 REM verb: take$'
    # Hidden numbers on and off.
    keys F4
    wait_for '^ 1010 IF .*\{1100\}'
    keys F4
    wait_gone '\{1100\}'

    # Save the listing as text.
    before=$(pane)
    keys F2
    wait_for 'Save file as:'
    t send-keys -t e2e -l "$WORK/listing-$cols.txt"
    keys Enter
    wait_gone 'Save file as:'
    [ "$(pane)" = "$before" ] || fail "the screen is not as before the save dialog"
    [ -f "$WORK/listing-$cols.txt" ] || fail "no file written"
    head -c 44 "$WORK/listing-$cols.txt" | od -c | matches '\\r  \\n' || fail "no CR LF line end"
    grep -q $'^ 9010 PRINT "Thanks for playing.":STOP\r$' "$WORK/listing-$cols.txt" || fail "last line missing"

    # A place where no file can be made: the user is told, nothing is
    # claimed, and the listing comes back as it was.
    keys F2
    wait_for 'Save file as:'
    t send-keys -t e2e -l "/nonexistent-dir/listing.txt"
    keys Enter
    wait_for "Can't save the listing to"
    pane | matches 'No such file or directory' || fail "no reason given for the failed save"
    # Its words and its key bar agree, and any key (x) closes it.
    pane | matches 'Esc or any other key closes this window' || fail "the error window does not say how it closes"
    row "$rows" | matches '^EscClose' || fail "the error window's key bar: $(row "$rows")"
    keys x
    wait_gone "Can't save the listing to"
    [ "$(pane)" = "$before" ] || fail "the screen is not as before the failed save"
    [ ! -e /nonexistent-dir ] || fail "something was created"

    # Help: any key closes it and is not passed on (F10 does not quit).
    keys F1
    wait_for 'Keyboard reference'
    keys F10
    wait_gone 'Keyboard reference'
    [ "$(pane)" = "$before" ] || fail "the screen is not as before the help window"

    keys Escape
    [ "$(last_status)" = 0 ] || fail "status after Esc is not 0"
    expect_clean_terminal
done

# Both saved listings have the same BASIC content, wrapped differently.
same_output "listings saved at two widths" "tr -d '\r\n ' < listing-80.txt" "tr -d '\r\n ' < listing-120.txt"
echo "ok"
