#!/usr/bin/env bash
# The About window (F1) in a real terminal at 80x25: every cell of its
# frame, from column 10 to 71 and row 3 to 22, written out here by hand,
# all in one colour but for the title; any key closes it and goes no
# further (h, then F10, then an arrow). h in the listing opens the window
# of the other keys, which the credit line names; any key closes it too.
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # ${#text} and substr count characters

sample="$SRC/samples/adventure.hobeta"
cd "$WORK"

# text_row COLUMN TEXT: a row of the window with TEXT from window column
# COLUMN (the left side is column 1, the inside columns 2 to 61).
text_row() {
    local before=$(($1 - 2))
    printf '║%*s%s%*s║\n' "$before" '' "$2" $((60 - before - ${#2})) ''
}
centred() { text_row $(((62 - ${#2}) / 2)) "$2"; }
repeat() { local s; printf -v s '%*s' "$2" ''; printf '%s' "${s// /$1}"; }

{
    printf '╔%s About %s╗\n' "$(repeat ═ 27)" "$(repeat ═ 26)"
    text_row 21 "Kelmot, version 0.6b"
    centred 3 "Viewer for ZX Spectrum BASIC: disks, tapes and snapshots"
    centred 4 "The other keys: h in the listing, or kelmot --help"
    text_row 18 "This product is a freeware"
    printf '╟%s╢\n' "$(repeat ─ 60)"
    text_row 22 "Keyboard reference"
    text_row 5 "F1 - already pressed"
    text_row 5 "F2 - save text to file"
    text_row 5 "F3 - show/hide control codes"
    text_row 5 "F4 - show/hide real numbers"
    text_row 5 "F5 - go to line number"
    text_row 5 "F8 - show/hide comments (except TR DOS commands)"
    text_row 5 "F10 or ESC - quit"
    text_row 5 "Arrow keys - scroll text"
    text_row 5 "PgUp/PgDown - page up / page down"
    text_row 5 "Home/End - go to top/end of file"
    text_row 5 "Left mouse button - scroll text or as Fn key (in keybar)"
    text_row 5 "Right mouse button - as ESC key"
    printf '╚%s╝\n' "$(repeat ═ 60)"
} > want

# The window's cells: columns 10 to 71 of rows 3 to 22.
window_cells() { pane | perl -CSD -ne 'print substr($_, 9, 62), "\n" if $. >= 3 && $. <= 22'; }
# column_colours ROW: the colour of each cell of ROW, a line per column.
column_colours() {
    local run colour count
    for run in $(colours "$1"); do
        colour=${run%\**} count=${run##*\*}
        for ((; count > 0; count--)); do echo "$colour"; done
    done
}

start_shell 80 25
run_cmd "$KELMOT $sample"
wait_for '^NAME: adventur\.B'
before=$(pane)

for closing in h F10 Up; do
    keys F1
    wait_row 22 '^.{9}╚═'
    window_cells > got
    same_output "the About window's cells" "cat got" "cat want"
    # Above and below it (and its shadow), the listing as it was; the
    # window in one colour, its title in the colours swapped.
    for y in 2 23 24; do
        [ "$(row "$y")" = "$(sed -n "${y}p" <<< "$before")" ] || fail "row $y is not the listing's: $(row "$y")"
    done
    for y in $(seq 4 22); do
        [ "$(column_colours "$y" | sed -n '10,71p' | sort -u | wc -l)" = 1 ] || fail "row $y: $(colours "$y")"
    done
    [ "$(column_colours 10 | sed -n 10p)" = "$(column_colours 3 | sed -n 10p)" ] || fail "the frame's colours differ"
    [ "$(column_colours 3 | sed -n 38p)" != "$(column_colours 3 | sed -n 10p)" ] || fail "the title is not set off"
    row 25 | matches '^EscClose' || fail "the About window's key bar: $(row 25)"
    keys "$closing"
    wait_gone 'Keyboard reference'
    [ "$(pane)" = "$before" ] || fail "$closing did more than close the About window"
done

# h: the other keys.
keys h
wait_for 'More keys'
pane | matches -E '║ PgDn Space one page down +' || fail "no scroll keys in the window of the other keys"
pane | matches -E 'Shift\+Tab +select target before' || fail "no Shift+Tab in the window of the other keys"
row 25 | matches '^EscClose' || fail "the other keys' key bar: $(row 25)"
keys F10
wait_gone 'More keys'
[ "$(pane)" = "$before" ] || fail "F10 did more than close the window of the other keys"

keys Escape
[ "$(last_status)" = 0 ] || fail "status after Esc is not 0"
expect_clean_terminal
echo "ok"
