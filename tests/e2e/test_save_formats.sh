#!/usr/bin/env bash
# --format given when the viewer opens: F2's dialog names the format and
# the file holds what --format prints (zmakebas text that zmakebas turns
# back into the program; the web page, its jump linked), where plain F2
# saves the text file.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
printf '10 PRINT "\\a`<&>": REM x\n20 GO TO 10\n' > prog.bas
zmakebas -a 10 -n prog -o prog.tap prog.bas
zmakebas -r -o prog.raw prog.bas

start_shell 80 25
for format in zmakebas html; do
    prompt='Save zmakebas text as:'
    [ "$format" = html ] && prompt='Save HTML page as:'
    run_cmd "$KELMOT --format=$format prog.tap"
    wait_for '^NAME: prog'
    save_in_dialog "$prompt" "saved.$format"
    keys q
    expect_clean_terminal
    same_output "F2 with --format=$format" 'cat "saved.$format"' '"$KELMOT" --format=$format prog.tap'
done
zmakebas -r -o again.raw saved.zmakebas && cmp -s prog.raw again.raw ||
    fail "zmakebas made another program of the saved text: $(cat saved.zmakebas)"
grep -q '<span class="code">A</span>' saved.html || fail "the UDG is not marked in the page"
grep -q '<a href="#P1-L10"><span class="text">10</span></a>' saved.html && grep -q '<a id="P1-L10"></a>' saved.html ||
    fail "the page does not link GO TO 10 to line 10"

# Without --format, F2 saves the text file as ever.
run_cmd "$KELMOT prog.tap"
wait_for '^NAME: prog'
save_in_dialog 'Save file as:' plain.txt
keys q
expect_clean_terminal
grep -q $'^   10 PRINT "\\[144\\]`<&>":REM x\r$' plain.txt || fail "plain F2 saved: $(cat -A plain.txt)"
echo "PASS"
