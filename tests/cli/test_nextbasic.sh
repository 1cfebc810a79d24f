#!/usr/bin/env bash
# NextBASIC against the Next's own tools, npm's txt2bas 1.22.3: txt2bas
# tokenises a program that uses the Next's keywords, '%' integer
# expressions and ';' comments; our listing must read as its bas2txt lists
# it once spaces are dropped (the listing spaces keywords by fixed texts),
# and our text form must be bas2txt's to the byte, which txt2bas reads;
# read back by kelmot, with the notes it adds, it is the program again.
# txt2bas is installed into NPM_DIR (in the build tree) the first time;
# without npm or the network the check is skipped.
# Usage: test_nextbasic.sh KELMOT NPM_DIR
. "$(dirname "$0")/lib.sh"
KELMOT=$1
NPM_DIR=$2
command -v npm > /dev/null && command -v node > /dev/null || { echo "SKIPPED: npm and node are not installed"; exit 77; }
BIN="$NPM_DIR/node_modules/.bin"
if [ ! -x "$BIN/bas2txt" ]; then
    npm install --prefix "$NPM_DIR" --no-audit --no-fund --fetch-timeout=30000 --fetch-retries=1 txt2bas@1.22.3 > "$WORK/npm.log" 2>&1 ||
        { echo "SKIPPED: npm could not install txt2bas@1.22.3: $(tail -1 "$WORK/npm.log")"; exit 77; }
fi
cd "$WORK"

cat > prog.txt <<'BAS'
#autostart 10
10 ; NextBASIC keywords, % expressions and comments
20 RUN AT 3: PROC main(): STOP
30 DEFPROC main()
40 LOCAL %i: LET %i=0
50 REPEAT : PRINT AT %i,0;"row ";%i: LET %i=%i+1: REPEAT UNTIL %i=10
60 IF %i MOD 2=0 THEN PRINT "even": ELSE PRINT "odd"
70 LET a=DPEEK 23635: DPOKE 40000,a: LET %b=%(a << 2)
80 WHILE a<10: LET a=a+1.5: ENDWHILE
90 LAYER 2,1: SPRITE CLEAR : PALETTE CLEAR : TILE BANK 20,0
100 BANK 20 POKE 0,255: ON ERROR PROC fail(): GO TO 150
110 PRINT "\A\B"; PEEK$ (40000,~4); REG 7
120 ;: PRINT "text"
130 ENDPROC
140 DEFPROC fail(): PRINT ERROR : ENDPROC
150 CD "/": PWD : MKDIR "x": RMDIR "x": DRIVER 49,1: REMOUNT
BAS
"$BIN/txt2bas" -i prog.txt -o prog.bas || fail "txt2bas did not tokenise the program"
"$BIN/bas2txt" -i prog.bas > theirs.txt || fail "bas2txt did not list the program"

"$KELMOT" --print prog.bas > ours.txt 2> err || fail "--print: $(cat err)"
[ ! -s err ] || fail "a NextBASIC program printed a notice: $(cat err)"
grep -v '^#autostart' theirs.txt | tr -d ' ' > theirs.packed
# A listing without spaces, UDGs (which it shows by code) as bas2txt's \A..\U.
packed() { tr -d ' ' | perl -pe 's/\[(14[4-9]|15[0-9]|16[0-4])\]/"\\".chr(65 + $1 - 144)/ge'; }
packed < ours.txt > ours.packed
diff theirs.packed ours.packed > listing.diff || fail "listing differs from bas2txt's: $(cat listing.diff)"

"$KELMOT" --print --format=zmakebas prog.bas > next.txt 2> err || fail "--format=zmakebas: $(cat err)"
[ ! -s err ] || fail "text form warned: $(cat err)"
diff theirs.txt next.txt > text.diff || fail "text form differs from bas2txt's: $(cat text.diff)"
"$BIN/txt2bas" -i next.txt -o back.bas || fail "txt2bas did not read our text form back"
# Read back by kelmot, our text is the very program, in NextBASIC.
"$KELMOT" --print --format=raw prog.bas > prog.raw || fail "--format=raw of the program"
"$KELMOT" --print --format=raw next.txt > next.raw 2> err || fail "--format=raw of our text: $(cat err)"
cmp prog.raw next.raw || fail "our text read back to other bytes"
"$KELMOT" --list next.txt > list.txt || fail "--list of our text"
matches '^NextBASIC text, 1 file$' list.txt && matches '^#1  .* B .* 10  NextBASIC$' list.txt || fail "--list of our text: $(cat list.txt)"

# A program whose text needs notes: one txt2bas makes without an autostart,
# with a hidden number other than the ROM's (.5) and a space the text form
# drops (at the end of a REM). The notes are lines txt2bas passes over: it
# makes the same program of the text with them as of bas2txt's text.
printf '10 BEEP .5,0\n20 REM a \n30 PROC x(): ENDPROC\n' > notes.txt
"$BIN/txt2bas" -i notes.txt -o notes.bas || fail "txt2bas did not tokenise the second program"
"$BIN/bas2txt" -i notes.bas > notes.theirs || fail "bas2txt did not list the second program"
"$KELMOT" --print --format=zmakebas notes.bas > notes.ours 2> err || fail "--format=zmakebas: $(cat err)"
# txt2bas stores "no autostart" as line 0, which the +3 and the Next run
# as an autostart at line 0: we say so, where bas2txt leaves it out. The
# #autostart line marks the text as NextBASIC, as the note would.
matches '^#autostart 0$' notes.ours || fail "no autostart at line 0: $(cat notes.ours)"
matches '^#% \(number\|raw\) ' notes.ours || fail "no notes for the line: $(cat notes.ours)"
grep -v '^#%\|^#autostart 0$' notes.ours | diff notes.theirs - > notes.diff || fail "text form without notes differs from bas2txt's: $(cat notes.diff)"
cp notes.ours notes.ours.txt
"$BIN/txt2bas" -i notes.ours.txt -o notes.back.bas || fail "txt2bas did not read our text with notes"
"$BIN/txt2bas" -i notes.theirs -o notes.theirs.bas || fail "txt2bas did not read bas2txt's text"
cmp notes.back.bas notes.theirs.bas || fail "txt2bas made another program of our text with notes"
"$KELMOT" --print --format=raw notes.bas > notes.raw || fail "--format=raw of the second program"
"$KELMOT" --print --format=raw notes.ours.txt > notes.back.raw 2> err || fail "--format=raw of our text with notes: $(cat err)"
cmp notes.raw notes.back.raw || fail "our text with notes read back to other bytes"

"$KELMOT" --list prog.bas | matches '^#1  prog.bas  B .* 10  NextBASIC$' || fail "--list: $("$KELMOT" --list prog.bas)"
# Taken whole, the status checked (set -e), then compared.
xref=$("$KELMOT" --xref prog.bas)
[ "$(echo "$xref" | head -1)" = "30: 20:2" ] || fail "PROC main() refers to its DEFPROC: $xref"
echo "$xref" | matches '^140: 100:2$' || fail "ON ERROR PROC fail(): $xref"
found=$("$KELMOT" --find DEFPROC prog.bas)
[ "$found" = "$(printf 'prog.bas:prog.bas:30: DEFPROC main()\nprog.bas:prog.bas:140: DEFPROC fail():PRINT ERROR :ENDPROC ')" ] ||
    fail "--find: $found"

# The same bytes on a tape are NextBASIC too: the keywords tell.
"$BIN/txt2bas" -f tap -i prog.txt -o prog.tap || fail "txt2bas did not write a tape"
"$KELMOT" --print prog.tap | packed | diff theirs.packed - > tape.diff || fail "tape listing: $(cat tape.diff)"
echo "PASS"
