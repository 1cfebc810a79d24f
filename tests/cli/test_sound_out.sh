#!/usr/bin/env bash
# Tapes written as sound and as tape files, read back by fuse-utils:
# --format=wav of a program (made by zmakebas) is read by audio2tape -r
# into the very blocks of zmakebas's tape, at 16 and at 8 bits; of a whole
# tape (FILE alone) every block, the CODE block too, which kelmot's own
# reader of recordings reads back as the same tape (as it reads a TZX of
# direct recordings that tapeconv makes); --format=tzx and
# --format=pzx of the whole tape are converted by tapeconv into the same
# tape again, and kelmot lists them as it lists the tape; a turbo block
# stays a turbo block with its timings.
# Usage: test_sound_out.sh KELMOT
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/sound_lib.sh"
needs zmakebas audio2tape tapeconv tape2wav tzxlist perl
KELMOT=$1
cd "$WORK"

# A second of silence before a WAV's samples and half a second of a pilot
# tone after them: audio2tape drops a recording's first block without the
# one and its last without the other.
pad_for_audio2tape() {
    perl -e 'use strict; local $/; my $w = <STDIN>;
        my $bits = unpack("v", substr($w, 34, 2)); my $rate = unpack("V", substr($w, 24, 4));
        my $mid = $bits == 8 ? pack("C", 128) : pack("s<", 0);
        my $half = int($rate * 2168 / 3500000 + 0.5); my $tone = "";
        for my $i (0 .. int($rate / 2)) { my $hi = int($i / $half) % 2;
            $tone .= $bits == 8 ? pack("C", $hi ? 240 : 16) : pack("s<", $hi ? 29000 : -29000); }
        $w = substr($w, 0, 44) . ($mid x $rate) . substr($w, 44) . $tone;
        substr($w, 4, 4) = pack("V", length($w) - 8); substr($w, 40, 4) = pack("V", length($w) - 44);
        print $w;' < "$1" > "$2"
}

# read_back WAV TAP: the blocks audio2tape reads from WAV, as a .tap file.
read_back() {
    pad_for_audio2tape "$1" padded.wav
    audio2tape -r padded.wav back.tzx > audio2tape.out 2>&1 || fail "audio2tape failed on $1: $(cat audio2tape.out)"
    tapeconv back.tzx "$2" 2> /dev/null || fail "tapeconv failed on audio2tape's tape of $1"
}

# A tape block of FLAG and the hex bytes after it, with its length and checksum.
tap_block() {
    perl -e 'my $b = pack("C", hex shift) . pack("H*", shift); my $x = 0; $x ^= $_ for unpack("C*", $b);
        $b .= pack("C", $x); print pack("v", length $b), $b;' "$@"
}

cat > loader.bas <<'BAS'
10 REM the loader
20 BORDER 0: PAPER 0: INK 7: CLS
30 LOAD "" CODE
40 RANDOMIZE USR 32768
BAS
cat > game.bas <<'BAS'
10 LET score=0: DIM h(10)
20 FOR i=1 TO 10: LET h(i)=i*i: NEXT i
30 PRINT AT 10,5; "SCORE: "; score; "  \{vi}HI\{vn}"
40 IF INKEY$="q" THEN STOP
50 LET score=score+1: GO TO 30
BAS
zmakebas -a 10 -n loader -o loader.tap loader.bas
zmakebas -a 10 -n game -o game.tap game.bas

# A program's header and data blocks, at both sample sizes.
for bits in 16 8; do
    "$KELMOT" --format=wav --wav-bits=$bits game.tap > game$bits.wav || fail "--format=wav --wav-bits=$bits failed"
    header=$(od -An -tu4 -j24 -N4 game$bits.wav | tr -d ' '),$(od -An -tu2 -j34 -N2 game$bits.wav | tr -d ' ')
    [ "$header" = "44100,$bits" ] || fail "the $bits-bit WAV says rate,bits $header"
    read_back game$bits.wav back$bits.tap
    cmp -s game.tap back$bits.tap || fail "audio2tape read another tape from the $bits-bit WAV: $(cmp game.tap back$bits.tap)"
done

# A whole tape: a loader, its CODE block (header type 3, 40 bytes at
# 32768), then another program; FILE alone writes every block in order.
code=$(perl -e 'print "f3" . "00" x 38 . "c9"')
{ cat loader.tap
  tap_block 00 "03$(perl -e 'print unpack("H*", "screen    ")')280000800080"
  tap_block ff "$code"
  cat game.tap; } > whole.tap
"$KELMOT" --format=wav whole.tap > whole.wav || fail "--format=wav of a whole tape failed"
read_back whole.wav whole-back.tap
cmp -s whole.tap whole-back.tap || fail "the whole tape's WAV read back as another tape: $(cmp whole.tap whole-back.tap)"
# kelmot's own reader of recordings reads them as the tape: each program
# named, and the whole tape written again as a TZX file from what it read.
"$KELMOT" --format=tap whole.wav game > own-game.tap || fail "kelmot did not read its own WAV"
cmp -s game.tap own-game.tap || fail "kelmot read another program from its WAV: $(cmp game.tap own-game.tap)"
"$KELMOT" --format=tzx whole.wav > own.tzx || fail "--format=tzx of a recording failed"
tapeconv own.tzx own.tap 2> /dev/null && cmp -s whole.tap own.tap ||
    fail "the recording's tape is another one: $(cmp whole.tap own.tap)"
# A TZX of direct recordings (tapeconv makes one of a CSW file) gives its
# programs, as the tape does.
tapeconv whole.tap whole.csw 2> /dev/null && tapeconv whole.csw direct.tzx 2> /dev/null
tzxlist direct.tzx | matches 'Block type 0x15' || fail "tapeconv made no direct recording: $(tzxlist direct.tzx)"
"$KELMOT" --format=tap direct.tzx game > direct-game.tap || fail "no program read from direct recordings"
cmp -s game.tap direct-game.tap || fail "another program read from direct recordings: $(cmp game.tap direct-game.tap)"
"$KELMOT" --list direct.tzx | tail -n +2 | files_of > direct.list
"$KELMOT" --list whole.tap | tail -n +2 | diff - direct.list || fail "the direct recordings list otherwise"
# A PROGRAM named: its blocks alone.
"$KELMOT" --format=wav whole.tap game > named.wav || fail "--format=wav of a named program failed"
read_back named.wav named-back.tap
cmp -s game.tap named-back.tap || fail "the named program's WAV is not its tape: $(cmp game.tap named-back.tap)"
# A second between blocks: the whole tape's six blocks take their pilots,
# their bits and five seconds of pauses (and a last one): 6 to 40 seconds.
seconds=$(( ($(stat -c %s whole.wav) - 44) / 88200 ))
[ "$seconds" -ge 20 ] && [ "$seconds" -le 40 ] || fail "the whole tape's WAV lasts $seconds s"

# TZX and PZX of the whole tape: kelmot lists them as it lists the tape;
# tapeconv makes the same tape of the TZX, and tape2wav (libspectrum's
# player) plays the PZX as the same tape (tapeconv would keep only the
# ROM's blocks of a PZX, and a PZX has none).
for format in tzx pzx; do
    "$KELMOT" --format=$format whole.tap > whole.$format || fail "--format=$format failed"
    same_output "the catalogue of the $format" '"$KELMOT" --list whole.tap | tail -n +2' \
        '"$KELMOT" --list whole.'$format' | tail -n +2'
done
tapeconv whole.tzx again.tap 2> /dev/null || fail "tapeconv refused our tzx"
cmp -s whole.tap again.tap || fail "tapeconv read another tape from our tzx: $(cmp whole.tap again.tap)"
tape2wav whole.pzx played.wav 2> /dev/null || fail "tape2wav refused our pzx"
read_back played.wav played.tap
cmp -s whole.tap played.tap || fail "libspectrum played our pzx as another tape: $(cmp whole.tap played.tap)"
tzxlist whole.tzx | grep -c 'Standard Speed Data' | matches -x 6 || fail "not six standard blocks: $(tzxlist whole.tzx)"

# A turbo block (pilot 1500 x 2000, sync 400/450, bits 500/1000) stays
# one, with its timings, through kelmot's TZX; --list names them; its WAV
# has it at that speed.
perl -e 'print "ZXTape!\x1a\x01\x14"' > turbo.tzx
head -c 23 game.tap | tail -c 21 | perl -e 'local $/; my $d = <STDIN>;
    print "\x10", pack("v v", 1000, length $d), $d' >> turbo.tzx
tail -c +24 game.tap | tail -c +3 | perl -e 'local $/; my $d = <STDIN>;
    print "\x11", pack("v v v v v v C v", 1500, 400, 450, 500, 1000, 2000, 8, 1000), substr(pack("V", length $d), 0, 3), $d' >> turbo.tzx
"$KELMOT" --format=tzx turbo.tzx > turbo-again.tzx || fail "--format=tzx of a turbo tape failed"
cmp -s turbo.tzx turbo-again.tzx || fail "the turbo tape was not written as it was read: $(cmp turbo.tzx turbo-again.tzx)"
tzxlist turbo-again.tzx | matches 'Turbo Speed Data' || fail "no turbo block: $(tzxlist turbo-again.tzx)"
# --list names the turbo block's timings beside its file.
"$KELMOT" --list turbo.tzx | matches -F 'turbo: pilot 1500, sync 400/450, bits 500/1000 T-states' ||
    fail "--list of the turbo tape: $("$KELMOT" --list turbo.tzx)"
"$KELMOT" --format=wav turbo.tzx > turbo.wav || fail "--format=wav of a turbo tape failed"
short=$(( ($(stat -c %s turbo.wav) - 44) / 2 ))
"$KELMOT" --format=wav game.tap > rom.wav
long=$(( ($(stat -c %s rom.wav) - 44) / 2 ))
[ "$short" -lt "$long" ] || fail "the turbo tape's WAV ($short samples) is no shorter than the ROM's ($long)"

# Sound is no text for a terminal, and --wav-bits takes 8 or 16.
"$KELMOT" --wav-bits=12 --format=wav game.tap > /dev/null 2> err && fail "--wav-bits=12 was taken"
matches -F "kelmot: --wav-bits takes 8 or 16, not '12'" err || fail "--wav-bits=12 said: $(cat err)"
