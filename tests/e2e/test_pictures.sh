#!/usr/bin/env bash
# Pictures in a real terminal: a SCREEN$ entry of a disk opened from the
# catalogue, drawn scaled down at 80x25 and, with z, at full size, where
# each cell holds its two pixels' colours: 24-bit where COLORTERM says so,
# the 256-colour cube otherwise; Esc back to the catalogue on the same
# row; a loose .scr opens straight into its picture; p in a loader's
# listing shows the SCREEN$ it loads, in a snapshot's the screen it was
# taken on.
. "$(dirname "$0")/lib.sh"
needs zmakebas

MKIMAGE="$(dirname "$KELMOT")/mkimage"
command -v zmakebas > /dev/null || { echo "SKIPPED: zmakebas is not installed"; exit 77; }
command -v perl > /dev/null || { echo "SKIPPED: perl is not installed"; exit 77; }
cd "$WORK"
printf '10 REM first\n' > one.bas
zmakebas -r -o one.raw one.bas
# Pixel row 0 all INK, row 1 all PAPER. Cell column c: INK c/2 % 8, PAPER
# 7 - INK, BRIGHT on odd columns.
perl -e '
    my @rows = map { ($_ >> 8) % 8 == 0 ? "\xFF" : "\x00" } 0 .. 6143;
    print join("", @rows);
    for my $r (0 .. 23) {
        for my $c (0 .. 31) {
            my $ink = int($c / 2) % 8;
            print chr($ink | ((7 - $ink) << 3) | ($c % 2 ? 0x40 : 0));
        }
    }' > card.scr
[ "$(stat -c %s card.scr)" = 6912 ] || fail "fixture of $(stat -c %s card.scr) bytes"
"$MKIMAGE" trd disk.trd -n first one.raw -n picture -t C card.scr -n second one.raw

# The first ten cells of a band row at full size, column by column: INK
# above (pixel row 0), PAPER below (row 1).
TRUE_ROW='#000000,#d7d7d7*8 #000000,#ffffff*8 #0000d7,#d7d700*8 #0000ff,#ffff00*8 #d70000,#00d7d7*8 #ff0000,#00ffff*8 #d700d7,#00d700*8 #ff00ff,#00ff00*8 #00d700,#d700d7*8 #00ff00,#ff00ff*8'
CUBE_ROW='16,188*8 16,231*8 20,184*8 21,226*8 160,44*8 196,51*8 164,40*8 201,46*8 40,164*8 46,201*8'

for colorterm in truecolor ""; do
    start_shell 80 25
    run_cmd "COLORTERM=$colorterm $KELMOT disk.trd"
    wait_for '^#   Name'
    keys Down
    keys Enter
    wait_for '^SCREEN\$: picture  scaled down \(z: full size\)'
    keys z
    wait_for '^SCREEN\$: picture  full size'
    want=$TRUE_ROW
    [ -n "$colorterm" ] || want=$CUBE_ROW
    got=$(colours 2)
    [ "${got:0:${#want}}" = "$want" ] || fail "COLORTERM=$colorterm: full-size row 2 is '$got'"
    # Pixel rows 2 and 3 are PAPER: each cell in PAPER's colour twice.
    got=$(colours 3)
    [ -z "$colorterm" ] || [ "${got:0:35}" = '#d7d7d7,#d7d7d7*8 #ffffff,#ffffff*8' ] || fail "row 3 is '$got'"
    keys Escape
    wait_for '^#   Name'
    keys Enter
    wait_for '^SCREEN\$: picture'
    keys q
    [ "$(last_status)" = 0 ] || fail "status after q"
    expect_clean_terminal
done

# A loose SCREEN$ opens into its picture; F10 leaves.
start_shell 80 25
run_cmd "$KELMOT card.scr"
wait_for '^SCREEN\$: card\.scr  scaled down'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal

# A loader's listing: p shows the SCREEN$ line 10 loads from the disk, in
# its colours; Esc comes back. A program that loads none says so.
printf '10 LOAD "picture" SCREEN$\n20 PAUSE 0\n' > loader.bas
zmakebas -r -o loader.raw loader.bas
"$MKIMAGE" trd loader.trd -n loader loader.raw -n picture -t C card.scr -n first one.raw
start_shell 80 25
run_cmd "COLORTERM=truecolor $KELMOT loader.trd loader"
wait_for '^   10 LOAD "picture"SCREEN\$'
keys p
wait_for '^SCREEN\$: picture  scaled down'
keys z
wait_for '^SCREEN\$: picture  full size'
got=$(colours 2)
[ "${got:0:${#TRUE_ROW}}" = "$TRUE_ROW" ] || fail "the loaded picture's row 2 is '$got'"
keys Escape
wait_for '^   10 LOAD "picture"SCREEN\$'
keys q
[ "$(last_status)" = 0 ] || fail "status after q"
expect_clean_terminal
start_shell 80 25
run_cmd "$KELMOT loader.trd first"
wait_for '^   10 REM first'
keys p
wait_for "^No picture: no snapshot's screen, and no SCREEN[$] loaded from the container"
keys q
[ "$(last_status)" = 0 ] || fail "status after q"
expect_clean_terminal

# A snapshot's listing: p shows the screen it was taken on, Esc comes back.
perl -e '
    my $ram = "\0" x 49152;
    substr($ram, 0, 6912) = do { local $/; open my $f, "<", "card.scr" or die; binmode $f; <$f> };
    my $prog = 23755;
    my $line = "\x00\x0a\x02\x00\xfb\x0d";   # 10 CLS
    substr($ram, $prog - 16384, 6) = $line;
    my $vars = $prog + 6;
    substr($ram, $vars - 16384, 1) = "\x80";
    substr($ram, 23635 - 16384, 2) = pack("v", $prog);
    substr($ram, 23627 - 16384, 2) = pack("v", $vars);
    substr($ram, 23641 - 16384, 2) = pack("v", $vars + 1);
    my $header = "\0" x 27;
    substr($header, 23, 2) = pack("v", 0xFF00);
    binmode STDOUT;
    print $header, $ram;' > shot.sna
start_shell 80 25
run_cmd "$KELMOT shot.sna"
wait_for '^   10 CLS'
keys p
wait_for '^SCREEN\$: shot\.sna  scaled down'
keys Escape
wait_for '^   10 CLS'
keys F10
[ "$(last_status)" = 0 ] || fail "status after F10"
expect_clean_terminal
