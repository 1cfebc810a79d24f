# Shared by the tests of recordings: a tape of two real programs made with
# zmakebas, rendered by tape2wav and degraded by sox the ways real
# cassettes are. Sourced after lib.sh; everything goes to $WORK.

# make_tape: $WORK/tape.tap, two programs (4 blocks): "demo" then "second".
make_tape() {
    cat > "$WORK/demo.bas" <<'BAS'
10 REM a test program for the tape reader
20 LET a=1: LET b$="hello there"
30 FOR i=1 TO 20
40 PRINT AT i,0;"line ";i;" of the loop ";b$
50 NEXT i
60 DIM c(10): LET c(3)=42
70 IF a=1 THEN GO TO 100
80 PRINT "never"
100 BORDER 1: PAPER 6: INK 0: CLS
110 PRINT "done"; a*3.14159
120 STOP
BAS
    cat > "$WORK/second.bas" <<'BAS'
10 REM second program on the tape
20 FOR n=1 TO 10: PRINT n, n*n: NEXT n
30 INPUT "your name? ";n$
40 PRINT "hello, ";n$
50 DATA 1,2,3,4,5,6,7,8,9,10
60 RESTORE 50: FOR i=1 TO 10: READ x: PRINT x;" ";: NEXT i
70 PLOT 10,10: DRAW 100,100: CIRCLE 128,88,40
80 GO TO 20
BAS
    zmakebas -a 10 -n demo -o "$WORK/demo.tap" "$WORK/demo.bas"
    zmakebas -a 10 -n second -o "$WORK/second.tap" "$WORK/second.bas"
    cat "$WORK/demo.tap" "$WORK/second.tap" > "$WORK/tape.tap"
}

# degrade IN KIND OUT [AT]: IN as a real cassette might give it. -R: the
# same hiss every run; -D: no dither (it alone splits a clean edge).
degrade() {
    local in=$1 kind=$2 out=$3 at=${4:-0} rate dur i s parts=()
    rate=$(soxi -r "$in")
    dur=$(soxi -D "$in")
    case $kind in
        clean16) sox -R -D "$in" -b 16 "$out" ;;
        inverted) sox -R -D "$in" -b 16 "$out" vol -0.9 ;;
        fast6) sox -R -D "$in" -b 16 "$out" vol 0.5 speed 1.06 ;;
        slow6) sox -R -D "$in" -b 16 "$out" vol 0.5 speed 0.94 ;;
        level30) sox -R -D "$in" -b 16 "$out" vol -30dB ;;
        dc) sox -R -D "$in" -b 16 "$out" vol 0.5 dcshift 0.3 ;;
        hiss20 | hiss14)
            # The signal at half scale (RMS 0.5) with white noise (RMS
            # 0.577 at full scale) so many dB below it, then a 5 kHz low-pass.
            local db=${kind#hiss}
            sox -R -D -n -r "$rate" -c 1 -b 16 "$WORK/noise.wav" synth "$dur" whitenoise \
                vol "$(awk -v db="$db" 'BEGIN { print 0.5 / 10 ^ (db / 20) / 0.577 }')"
            sox -R -D "$in" -b 16 "$WORK/half.wav" vol 0.5
            sox -R -D -m "$WORK/half.wav" "$WORK/noise.wav" -b 16 "$out" lowpass 5000 ;;
        wow)
            # The speed swings 3% either way every 2 s, in steps of 0.1 s.
            for i in $(seq 0 $(awk -v d="$dur" 'BEGIN { print int(d / 0.1) }')); do
                s=$(awk -v i="$i" 'BEGIN { printf "%.4f", 1 + 0.03 * sin(2 * 3.14159265 * (i + 0.5) * 0.1 / 2) }')
                sox -V1 -R -D "$in" -b 16 "$WORK/wow$i.wav" vol 0.5 trim "$(awk -v i="$i" 'BEGIN { print i * 0.1 }')" 0.1 speed "$s"
                parts+=("$WORK/wow$i.wav")
            done
            sox -R -D "${parts[@]}" "$out"
            rm -f "${parts[@]}" ;;
        dropout)
            # 5 ms of nothing at AT seconds.
            sox -R -D "$in" -b 16 "$WORK/before.wav" vol 0.5 trim 0 "$at" pad 0 0.005
            sox -V1 -R -D "$in" -b 16 "$WORK/after.wav" vol 0.5 trim "$(awk -v a="$at" 'BEGIN { print a + 0.005 }')"
            sox -R -D "$WORK/before.wav" "$WORK/after.wav" "$out" ;;
        *) fail "no degradation $kind" ;;
    esac
}

# whole_blocks_of_audio2tape REC: the blocks audio2tape reads whole from
# REC, given a second of silence before and a short tone after, as it
# needs to read the first and the last block.
whole_blocks_of_audio2tape() {
    local rate
    rate=$(soxi -r "$1")
    sox -R -D -n -r "$rate" -c 1 -b 16 "$WORK/tone.wav" synth 0.3 square 800 vol 0.5
    sox -R -D "$1" -b 16 -c 1 "$WORK/padded.wav" pad 1 0
    sox -R -D "$WORK/padded.wav" "$WORK/tone.wav" "$WORK/fair.wav"
    rm -f "$WORK/a2t.tzx" "$WORK/a2t.tap"
    audio2tape "$WORK/fair.wav" "$WORK/a2t.tzx" > /dev/null 2>&1 || { echo 0; return; }
    tapeconv "$WORK/a2t.tzx" "$WORK/a2t.tap" > /dev/null 2>&1 || { echo 0; return; }
    python3 - "$WORK/a2t.tap" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
at = whole = 0
while at + 2 <= len(data):
    n = data[at] | data[at + 1] << 8
    block = data[at + 2:at + 2 + n]
    x = 0
    for b in block:
        x ^= b
    whole += len(block) == n and n >= 2 and x == 0
    at += 2 + n
print(whole)
PY
}

# files_of: a --list read on standard input without its Blocks column (each
# file's blocks, their places and states, which a tape file read as bytes
# has none of), to compare a recording's files with a tape file's.
files_of() {
    awk 'NR == 1 { at = index($0, "  Blocks") } { line = at ? substr($0, 1, at - 1) : $0; sub(/ +$/, "", line); print line }'
}
