#!/usr/bin/env bash
# F2 while reading aids are on: the variables shown after the listing (v)
# are saved with it, and the file is the same whether the Spectrum's own
# characters are drawn (u) or not, as the file holds them by code.
. "$(dirname "$0")/lib.sh"
needs zmakebas

cd "$WORK"
cat > vars.bas <<'BAS'
10 REM vars
20 PRINT "block X"
BAS
zmakebas -r -o vars.raw vars.bas
# The X becomes the Spectrum's full block (143); the variables area after
# the program holds a = 7. Then a HoBeta header.
perl -e '
    local $/; open my $in, "<", "vars.raw" or die; my $p = <$in>;
    $p =~ s/X/\x8F/;
    my $body = $p . "\x61\x00\x00\x07\x00\x00\x80";
    my $h = "vars    B" . pack("vv", length $body, length $p) . pack("CC", 0, int((length($body) + 255) / 256));
    my $sum = 0; $sum += ord($_) for split //, $h;
    $h .= pack("v", ($sum * 257 + 105) & 0xFFFF);
    open my $out, ">", "vars.hobeta" or die; print $out $h . $body;
'

save_as() { save_in_dialog 'Save file as:' "$1"; }

start_shell 80 25
run_cmd "$KELMOT vars.hobeta"
wait_for '^NAME:'
keys v
wait_for '^a = 7'
save_as v.txt
grep -q $'^a = 7\r$' v.txt || fail "the variables are not in the file saved with v on: $(cat -A v.txt)"
grep -q $'^   20 PRINT "block \\[143\\]"\r$' v.txt || fail "the block is not saved by its code: $(cat -A v.txt)"

keys u
wait_for '^   20 PRINT "block █"'
save_as vu.txt
cmp -s v.txt vu.txt || fail "with u on as well, the file differs from the one saved with v alone: $(diff <(cat -A v.txt) <(cat -A vu.txt))"

keys q
expect_clean_terminal
echo "PASS"
