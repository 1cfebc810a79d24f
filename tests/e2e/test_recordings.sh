#!/usr/bin/env bash
# A recording of a tape in a real terminal: the catalogue of its two
# programs opens, Enter lists one; --list on the terminal tells the damage
# of a recording with a dropout in the words scripts read, and its status.
. "$(dirname "$0")/lib.sh"
. "$SRC/tests/cli/sound_lib.sh"
needs zmakebas tape2wav sox soxi
cd "$WORK"
make_tape
tape2wav tape.tap tape.wav
degrade tape.wav dropout dropout.wav 19.3

start_shell 80 25
run_cmd "$KELMOT tape.wav"
wait_for 'demo'
wait_for 'second'
keys Enter
wait_for '^   10 REM a test program for the tape reader'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal

start_shell 132 25
run_cmd "$KELMOT --list dropout.wav"
wait_for '^kelmot: dropout.wav: block 4 \(at 16.8 s\): damaged: pulses out of tolerance at bytes [0-9]+-[0-9]+$'
wait_for '^kelmot: dropout.wav: second: lines? [0-9-]+ may be damaged$'
wait_for '^recording, 2 files'
expect_status 1
