#!/usr/bin/env bash
# Printing on a real terminal: --print colours each character as the view
# does, NO_COLOR and --color=never leave the terminal's own colours, and a
# listing piped from a terminal session is printed rather than refused.
. "$(dirname "$0")/lib.sh"

sample="$SRC/samples/tour.hobeta"
start_shell 80 25

# The colour runs of the first listing line in the view...
run_clean "$KELMOT $sample"
wait_for 'NAME:'
viewed=$(colours 2)
keys F10
expect_clean_terminal

# ...and of the same line printed for 80 columns: the same runs, up to
# where the text ends (the view paints the rest of the row in the listing's
# colours, the printed line leaves it to the terminal). sed reads it all, so
# that the program is not cut off by the end of the pipe.
run_clean "$KELMOT -p $sample --width=80 --color=always | sed -n 1p"
wait_for '^    1 REM'
row=$(pane | grep -n '^    1 REM' | head -1 | cut -d: -f1)
printed=$(colours "$row" | sed -E 's/ ?d,d\*[0-9]+$//')
[ -n "$printed" ] || fail "the printed line has no colours"
read -ra p <<< "$printed"
read -ra v <<< "$viewed"
n=${#p[@]}
for ((i = 0; i < n - 1; i++)); do
    [ "${p[i]}" = "${v[i]}" ] || fail "printed colours '$printed' are not those of the view '$viewed'"
done
[ "${p[n-1]%\**}" = "${v[n-1]%\**}" ] && [ "${p[n-1]#*\*}" -le "${v[n-1]#*\*}" ] ||
    fail "printed colours '$printed' end otherwise than the view's '$viewed'"

# Straight onto the terminal: coloured unless NO_COLOR or --color=never.
check_plain() {  # check_plain COMMAND
    run_clean "$1"
    wait_for '^ 9999 STOP'
    local r
    r=$(pane | grep -n '^ 9999 STOP' | cut -d: -f1)
    [ "$(colours "$r")" = "d,d*10" ] || fail "'$1' coloured its output: $(colours "$r")"
}
run_clean "$KELMOT --print $sample"
wait_for '^ 9999 STOP'
r=$(pane | grep -n '^ 9999 STOP' | cut -d: -f1)
[ "$(colours "$r")" != "d,d*10" ] || fail "--print on a terminal is not coloured"
check_plain "NO_COLOR=1 $KELMOT --print $sample"
check_plain "$KELMOT --print --color=never $sample"
check_plain "$KELMOT $sample | cat"
expect_status 0
echo "PASS"
