#!/usr/bin/env bash
# Sound in a real terminal: the viewer opened with --format=wav saves the
# program as sound with F2 ("Save WAV sound as:"), the very file
# --format=wav prints.
. "$(dirname "$0")/lib.sh"
needs zmakebas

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
echo "PASS"
