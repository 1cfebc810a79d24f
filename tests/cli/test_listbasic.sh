#!/usr/bin/env bash
# Our listing against Debian's listbasic (fuse-emulator-utils), which lists
# as the Spectrum's ROM does, on a tape that zmakebas writes holding every
# 48K keyword, numbers, strings and REM text. The ROM puts spaces around a
# keyword by its context (none after RND, INKEY$ and PI, one before a
# keyword only after another character, one after ':'), our listing by the
# viewer's fixed keyword texts ("RND ", "OPEN# ", " CODE ", ":LET"), so
# spaces outside strings and REM text are dropped on both sides; all else
# (keywords, names, numbers, operators, strings, REM text, line numbers)
# must be the same.
# Usage: test_listbasic.sh KELMOT
. "$(dirname "$0")/lib.sh"
needs zmakebas listbasic
KELMOT=$1
cd "$WORK"

cat > all.bas <<'BAS'
10 REM every 48K keyword; "strings"  and  spaces: kept
20 LET a=RND+PI: LET b$=INKEY$: DEF FN f(x)=x*2: LET c=FN f(3)
30 LET d=POINT (1,2): LET e$=SCREEN$ (1,2): LET g=ATTR (1,2)
40 PRINT AT 1,2;TAB 3;VAL$ "1"; CODE "A";VAL "2";LEN "a: b"
50 LET h=SIN 1+COS 1+TAN 1+ASN 0.5+ACS 0.5+ATN 1+LN 2+EXP 1e3
60 LET i=INT 1.5+SQR 4+SGN -1+ABS -2+PEEK 23606+IN 254+USR 0
70 LET j$=STR$ 1+CHR$ 65: LET k=NOT 0 OR 1 AND BIN 101
80 IF a<=b OR a>=b OR a<>b THEN INPUT LINE x$
90 FOR l=1 TO 10 STEP 2: NEXT l
100 CAT "m";1: FORMAT "m";1: MOVE "a" TO "b": ERASE "m";1;"x"
110 OPEN #4;"s": CLOSE #4: MERGE "x": VERIFY "x"
120 BEEP 1,2: CIRCLE 1,2,3: INK 1: PAPER 2: FLASH 0: BRIGHT 1: INVERSE 0: OVER 1
130 OUT 254,0: LPRINT "p": LLIST : STOP
140 READ m: DATA 1,2.5,"c": RESTORE 140: NEW
150 BORDER 1: CONTINUE : DIM n(5): GO TO 10: GO SUB 160
160 LOAD "x" CODE : LIST : PAUSE 0: POKE 23606,0
170 PLOT 1,2: DRAW 3,4: RUN : SAVE "y" LINE 10: RANDOMIZE : CLS : CLEAR : RETURN : COPY
9999 PRINT "the end: ";1/3;" "
BAS
zmakebas -a 10 -n all -o all.tap all.bas
# zmakebas reads VAL$ as VAL and '$': its two bytes become VAL$ and a space,
# which keeps every length; the block's checksum (an exclusive or) follows.
perl -0777 -i -pe '
    my $n = s/\xB0\x24"1"/\xAE\x20"1"/g;
    die "VAL\$ not found\n" unless $n == 1;
    substr($_, -1, 1) = chr(ord(substr($_, -1, 1)) ^ 0xB0 ^ 0x24 ^ 0xAE ^ 0x20);
' all.tap

# Every 48K keyword code, 165 to 255, is in the program as a keyword: the
# lines of the tape's second block, less hidden numbers, strings and REM text.
perl -0777 -ne '
    my $program = substr($_, 24, unpack("v", substr($_, 21, 2)) - 2);
    my %seen;
    while (length $program >= 4) {
        my $length = unpack("v", substr($program, 2, 2));
        my $line = substr($program, 4, $length);
        $program = substr($program, 4 + $length);
        $line =~ s/\x0E.{5}//gs;
        $line =~ s/"[^"]*"//g;
        $line =~ s/\xEA.*/\xEA/s;
        $seen{ord $_} = 1 for $line =~ /([\xA5-\xFF])/g;
    }
    my @missing = grep { !$seen{$_} } 165 .. 255;
    die "keyword codes missing: @missing\n" if @missing;
' all.tap || fail "the tape does not hold every keyword"

# Spaces dropped outside strings and after REM, nothing else changed.
normalise() {
    perl -ne '
        chomp;
        my ($out, $quoted) = ("", 0);
        for (my $i = 0; $i < length; $i++) {
            my $c = substr($_, $i, 1);
            if (!$quoted && substr($_, $i, 3) eq "REM") { $out .= substr($_, $i); last }
            $quoted = !$quoted if $c eq "\"";
            $out .= $c unless $c eq " " && !$quoted;
        }
        print "$out\n";'
}
same_output "the listing of every keyword" 'listbasic all.tap | normalise' '"$KELMOT" --print all.tap | normalise'
[ "$(listbasic all.tap | wc -l)" = 18 ] || fail "listbasic did not list 18 lines: $(listbasic all.tap)"
echo "PASS"
