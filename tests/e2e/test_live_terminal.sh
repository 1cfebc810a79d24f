#!/usr/bin/env bash
# The pointer, the wheel, unknown key sequences and resizing, through the
# real binary in tmux: pointer reports are written to the pane as a
# terminal sends them (SGR form).
. "$(dirname "$0")/lib.sh"

sgr() { t send-keys -t e2e -l $'\e'"[<$1"; }  # "b;x;yM" or "...m", 1-based cells
click() { sgr "$1;$2;$3M"; sgr "$1;$2;$3m"; }
top_is() { wait_for "^ +$1 " 5; row 2 | matches -E "^ +$1 " || fail "line $1 is not on top"; }

start_shell 80 25
# A short command line, whatever the checkout's path: a line that fills the
# 80 columns would leave the prompt after the resizes below on it.
ln -s "$KELMOT" "$WORK/k"
cp "$SRC/samples/adventure.hobeta" "$WORK/a.hobeta"
run_cmd "cd $WORK && ./k a.hobeta"
wait_for 'NAME:'
[ "$(pane_flag mouse_standard_flag)" = 1 ] || fail "button reports not asked for"
[ "$(pane_flag mouse_sgr_flag)" = 1 ] || fail "SGR reports not asked for"
top_is 1

# Lower half scrolls down, upper half up, the wheel by three lines.
click 0 5 20
top_is 2
click 0 5 3
top_is 1
sgr "65;5;5M"
top_is 6
sgr "64;5;5M"
top_is 1

# Keys that are not ours, also while a dialog is open, leave all as it is.
keys M-x
t send-keys -t e2e -l $'\e[99~'
keys F5
wait_for 'Line number:'
keys M-x
t send-keys -t e2e -l $'\e[99~'
sleep 0.3
pane | matches 'Line number:' || fail "an unknown key closed the go-to dialog"
# The right button cancels it; a click on the key bar's F5 field opens it.
click 2 40 12
wait_gone 'Line number:'
click 0 36 25
wait_for 'Line number:'
keys Escape
wait_gone 'Line number:'
row 1 | matches 'NAME:' || fail "the viewer did not keep running"

# Resizing: wider and taller, too small, and back.
keys Down
top_is 2
t resize-window -t e2e -x 120 -y 40
wait_row 40 '10Quit' 5
top_is 2
t resize-window -t e2e -x 60 -y 20
wait_for 'Terminal too small: 80x25 needed, 60x20 given' 5
t resize-window -t e2e -x 80 -y 25
wait_row 25 '10Quit' 5
row 1 | matches '^NAME:' || fail "no title after the notice"
top_is 2

# A burst of resizes ends with the screen of the last size.
for size in "100 30" "70 20" "130 45" "90 28" "81 26" "200 50" "79 24" "120 35"; do
    set -- $size
    t resize-window -t e2e -x "$1" -y "$2"
done
wait_row 35 '^1Help .* 10Quit' 5
sleep 0.3
for ((y = 2; y <= 34; y++)); do
    [ "$(row "$y" | wc -c)" -le 121 ] || fail "line $y is wider than the window"
done
row 34 | matches 'Quit' && fail "an old key bar is left on row 34"
top_is 2

keys q
expect_clean_terminal
pane | matches '\[<' && fail "a pointer report reached the shell"
echo "PASS"
