#!/usr/bin/env bash
# Sound in a real terminal: the viewer opened with --format=wav saves the
# program as sound with F2 ("Save WAV sound as:"), the very file
# --format=wav prints; a recording with a dropout shows each file's blocks
# in the catalogue, the damaged one with its reason, the chosen file's in
# full above the key bar, and the lines read damaged marked '!'.
. "$(dirname "$0")/lib.sh"
. "$SRC/tests/cli/sound_lib.sh"
needs zmakebas tape2wav sox soxi

cd "$WORK"
printf '10 PRINT "sound": REM x\n20 GO TO 10\n' > prog.bas
zmakebas -a 10 -n prog -o prog.tap prog.bas

start_shell 80 25
run_cmd "$KELMOT --format=wav prog.tap"
wait_for '^NAME: prog'
save_in_dialog 'Save WAV sound as:' saved.wav
keys q
expect_clean_terminal
"$KELMOT" --format=wav prog.tap > printed.wav
cmp -s saved.wav printed.wav || fail "F2 saved another WAV than --format=wav prints: $(cmp saved.wav printed.wav)"
[ "$(head -c 4 saved.wav)" = RIFF ] || fail "F2 saved no WAV file"

make_tape
tape2wav tape.tap tape.wav
degrade tape.wav dropout dropout.wav 19.3
run_cmd "$KELMOT dropout.wav"
wait_for '^#   Name +Type +Program +Size +Start +Blocks'
# The rows begin the blocks' states (the screen is 80 columns wide); the
# row above the key bar has the chosen file's in full.
wait_for '^#1  demo .* 1 at 0\.0 s: whole; 2 at 6\.[0-9] s: whol'
wait_for '^#2  second .* 3 at 10\.7 s: whole; 4 at 16\.8 s: da'
wait_for '^#1 blocks: 1 at 0\.0 s: whole; 2 at 6\.[0-9] s: whole$'
keys Down
wait_for '^#2 blocks: 3 at 10\.7 s: whole; 4 at 16\.8 s: damaged: pulses out of tolerance at$'
wait_for '^  bytes [0-9]+-[0-9]+$'
keys Enter
wait_for '^   10 REM second program on the tape'
wait_for '^! '
# The key-bar row says at once what the marks mean.
wait_for '^read from a damaged recording: lines marked ! may be wrong$'
pane | grep '^!  [ 0-9][0-9] ' > /dev/null || fail "no line number after the mark: $(pane)"
keys h
wait_for '!          a line read damaged'
keys Escape
wait_gone 'More keys'
keys F10
expect_clean_terminal
echo "PASS"
