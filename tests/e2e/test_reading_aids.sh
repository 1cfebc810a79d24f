#!/usr/bin/env bash
# The reading aids in a real terminal: find, the audit of numbers, the
# variables and the Spectrum's characters, each off until its key.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
cat > aids.bas <<'BAS'
10 REM aids
20 PRINT "block X"
30 GO TO 20
BAS
zmakebas -r -o aids.raw aids.bas
# The X becomes the Spectrum's full block (143); line 30's stored value is
# made to lie: GO TO 20 keeps 20 as digits but stores 9000, as protected
# loaders do; the variables area holds a = 7. Then a HoBeta header.
perl -e '
    local $/; open my $in, "<", "aids.raw" or die; my $p = <$in>;
    $p =~ s/X/\x8F/;
    $p =~ s/\x0E\x00\x00\x14\x00\x00/\x0E\x00\x00\x28\x23\x00/;
    my $body = $p . "\x61\x00\x00\x07\x00\x00\x80";
    my $h = "aids    B" . pack("vv", length $body, length $p) . pack("CC", 0, int((length($body) + 255) / 256));
    my $sum = 0; $sum += ord($_) for split //, $h;
    $h .= pack("v", ($sum * 257 + 105) & 0xFFFF);
    open my $out, ">", "aids.hobeta" or die; print $out $h . $body;
'

start_shell 80 25
run_cmd "$KELMOT aids.hobeta"
wait_for '^NAME:'

# Find: keywords as text, case-insensitive; no match says so.
keys /
wait_for 'Text to find'
t send-keys -t e2e -l 'go to'
keys Enter
wait_gone 'Text to find'
keys /
t send-keys -t e2e -l 'nowhere'
keys Enter
wait_for '^Not found: nowhere'
keys Down
wait_for '10Quit'

# The audit: the count in the title row.
keys a
wait_for 'Lying: 1'
keys a
wait_gone 'Lying:'

# Variables after the listing.
keys v
wait_for '^---- variables ----'
wait_for '^a = 7'
keys v
wait_gone 'variables'

# The Spectrum's characters: the full block instead of its code.
wait_for '^   20 PRINT "block \[143\]"'
keys u
wait_for '^   20 PRINT "block █"'
keys u
wait_for '^   20 PRINT "block \[143\]"'

keys q
expect_clean_terminal

# The audit and the variables without a screen.
audit=$("$KELMOT" --audit aids.hobeta) || fail "--audit ended with status $?"
[ "$audit" = "$(printf '30:1\t20\t9000')" ] || fail "--audit: $audit"
"$KELMOT" -p --vars aids.hobeta | matches -x 'a = 7' || fail "--vars did not print the variable"
echo "PASS"
