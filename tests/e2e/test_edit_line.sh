#!/usr/bin/env bash
# Editing a line in the viewer: e opens the top line in a field, Enter
# enters it (its unchanged number keeps the hidden 24999), a new number
# adds a line; the title says CHANGED, quitting asks first, F2 saves the
# changed program. The file viewed stays as it was.
. "$(dirname "$0")/lib.sh"

cd "$WORK"
cat > prog.bas <<'BAS'
# zmakebas -n "prog" -o prog.tap this.bas
#% number 1 0000A76100
10 RANDOMIZE USR 0
20 PRINT "hello"
BAS
cp prog.bas original.bas

start_shell 80 25
run_cmd "$KELMOT --format=tap prog.bas"
wait_for '^TEXT: prog'
keys e
wait_for '\[10 RANDOMIZE USR 0 *\]'
keys BSpace
t send-keys -t e2e -l '0:BEEP 1,2'
keys Enter
wait_for '^ +10 RANDOMIZE USR 0:BEEP 1,2'
row 1 | matches 'CHANGED' || fail "the title does not say CHANGED: $(row 1)"
keys F4
wait_for '^ +10 RANDOMIZE USR 0\{24999\}:BEEP 1\{1\},2\{2\}'
keys F4

# Another number: the line goes in under it, the edited one stays.
keys e
wait_for '\[10 RANDOMIZE USR 0:BEEP 1,2 *\]'
for _ in $(seq 27); do keys BSpace; done
t send-keys -t e2e -l '15 PRINT "new"'
keys Enter
wait_for '^ +15 PRINT "new"'

# Quitting asks first; n stays.
keys q
wait_for 'Leave it anyway\? \(y/n\)'
keys n
wait_gone 'Leave it anyway'
wait_for '^ +15 PRINT "new"'

# Saved as a program (a tape), nothing is lost by leaving: no question.
save_in_dialog 'Save tape as:' edited.tap
keys q
expect_clean_terminal

cmp -s prog.bas original.bas || fail "the file viewed was changed"
"$KELMOT" --print --show=numbers edited.tap > listed.txt
matches -E '^ +10 RANDOMIZE USR 0\{24999\}:BEEP 1\{1\},2\{2\}' listed.txt || fail "saved: $(cat listed.txt)"
matches -E '^ +15 PRINT "new"' listed.txt || fail "saved: $(cat listed.txt)"
matches -E '^ +20 PRINT "hello"' listed.txt || fail "saved: $(cat listed.txt)"
if command -v listbasic > /dev/null; then
    listbasic edited.tap > listed.txt
    matches -E 'RANDOMIZE USR 0: ?BEEP 1,2' listed.txt || fail "listbasic: $(cat listed.txt)"
    matches -F '15 PRINT "new"' listed.txt || fail "listbasic: $(cat listed.txt)"
else
    skipped "listbasic (fuse-emulator-utils) is not installed: the saved tape was not listed"
fi
echo "PASS"
