#!/usr/bin/env bash
# The archive index through the real binary, on a collection made here:
# a program on a tape, its copy, the same program under another name, as a
# HoBeta file, on a TR-DOS image, that image in a zip, the program
# renumbered, with one line changed, a tape cut short, a file that is no
# Spectrum file and a path with a control byte. --copies, --identical and
# --versions give their exact answers (and as JSON); the sums are
# sha1sum's, md5sum's and zlib's; a DAT names by SHA-1 despite a wrong
# CRC, not by a CRC whose size differs, and a file it lists twice under
# both names. Then the runs after: nothing changed (no file opened), one
# file changed, one removed, another directory's rows kept; a run stopped
# by SIGINT leaves the index as it was and the next gives the rows of a
# run never stopped; --merge of two indexes made apart; and the statuses.
# Usage: test_index.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
KELMOT=$1
MKIMAGE=$2
needs zmakebas
needs sqlite3
needs zip
needs python3
cd "$WORK"

for n in 1 2 3 4 5 6 7 8 9 10; do echo "$((n * 10)) PRINT \"line $n\""; done > p.bas
sed 's/^50 PRINT .*/50 PRINT "changed"/' p.bas > changed.bas
awk '{ $1 = $1 * 2 + 5; print }' p.bas > renum.bas
printf '10 REM q\n20 BEEP 1,2\n' > q.bas
mkdir -p c/sub
zmakebas -n prog -o c/a.tap p.bas
cp c/a.tap c/sub/a_copy.tap
zmakebas -n other -o c/renamed.tap p.bas
zmakebas -n prog -o c/changed.tap changed.bas
zmakebas -n prog -o c/renum.tap renum.bas
zmakebas -n q -o "c/ctrl$(printf '\001')name.tap" q.bas
"$KELMOT" --format=hobeta --print c/a.tap > c/p.hobeta
zmakebas -r -o p.raw p.bas
zmakebas -r -o q.raw q.bas
"$MKIMAGE" trd c/img.trd -n prog p.raw -n q q.raw
(cd c && zip -q img.zip img.trd)
head -c 30 c/a.tap > c/damaged.tap
echo "some notes" > c/notes.txt

# Building: status 0 over a damaged file, which is told on standard error.
status=0
"$KELMOT" --index=db c > out 2> err || status=$?
[ "$status" = 0 ] || fail "--index ended with $status: $(cat err)"
[ ! -s out ] || fail "--index printed $(cat out)"
[ "$(cat err)" = "c/damaged.tap: tape cut short; prog: data cut short: 5 of 141 bytes" ] || fail "stderr: $(cat err)"

# QUESTION EXPECTED: the answer, status 0.
answers() {
    local question=$1 want=$2 status=0
    "$KELMOT" --index=db "$question" > got 2> err || status=$?
    [ "$status" = 0 ] || fail "$question ended with $status: $(cat err)"
    printf '%s' "$want" | cmp -s - got || fail "$question answered:"$'\n'"$(cat -A got)"$'\n'"not:"$'\n'"$(printf '%s' "$want" | cat -A)"
}
T=$'\t'
answers --copies "c/a.tap${T}#1${T}prog
c/img.trd${T}#1${T}prog
c/img.zip${T}#1${T}prog
c/p.hobeta${T}#1${T}prog
c/renamed.tap${T}#1${T}other
c/sub/a_copy.tap${T}#1${T}prog

c/ctrl?name.tap${T}#1${T}q
c/img.trd${T}#2${T}q
c/img.zip${T}#2${T}q
"
answers --identical "c/a.tap
c/sub/a_copy.tap

c/img.trd
c/img.zip${T}img.trd
"
# Each program once, at its first place; renumbered, all its lines are
# shared; one line changed, nine of ten.
answers --versions "c/a.tap${T}#1${T}prog${T}100%
c/changed.tap${T}#1${T}prog${T}90%
c/renum.tap${T}#1${T}prog${T}100%
"
json=$("$KELMOT" --index=db --identical --json)
[ "$(printf '%s' "$json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["identical"][1][1])')" = \
    "{'path': 'c/img.zip', 'member': 'img.trd'}" ] || fail "--identical --json: $json"
json=$("$KELMOT" --index=db --versions --json)
[ "$(printf '%s' "$json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["versions"][0][1])')" = \
    "{'path': 'c/changed.tap', 'entry': 1, 'name': 'prog', 'share': 90}" ] || fail "--versions --json: $json"

# The sums, against sha1sum, md5sum and zlib; a zip's member by its own.
sums() { sqlite3 -separator ' ' db "SELECT sha1, md5, crc32 FROM container WHERE path = '$1' AND member IS $2"; }
for f in c/a.tap c/img.zip c/notes.txt; do
    want="$(sha1sum < "$f" | cut -d' ' -f1) $(md5sum < "$f" | cut -d' ' -f1) $(python3 -c 'import sys,zlib; print(zlib.crc32(open(sys.argv[1],"rb").read()))' "$f")"
    [ "$(sums "$f" NULL)" = "$want" ] || fail "$f: sums $(sums "$f" NULL), not $want"
done
[ "$(sums c/img.zip "'img.trd'")" = "$(sums c/img.trd NULL)" ] || fail "the zip's member has other sums than the image"
[ "$(sqlite3 db "SELECT format, problem FROM container WHERE path = 'c/notes.txt'")" = "|not a Spectrum file" ] ||
    fail "notes.txt: $(sqlite3 db "SELECT format, problem FROM container WHERE path = 'c/notes.txt'")"

# A DAT: a.tap by its SHA-1 under two names, its CRC wrong; renamed.tap's
# CRC with another size (no name); the image by its MD5.
size() { stat -c %s "$1"; }
crc() { python3 -c 'import sys,zlib; print("%08x" % zlib.crc32(open(sys.argv[1],"rb").read()))' "$1"; }
cat > tosec.dat <<END
<?xml version="1.0"?>
<datafile>
	<header><name>test</name></header>
	<game name="Prog (1982)(Us)">
		<rom name="Prog.tap" size="$(size c/a.tap)" crc="deadbeef" sha1="$(sha1sum < c/a.tap | cut -d' ' -f1)"/>
	</game>
	<game name="Prog (1982)(Us)[a]">
		<rom name="Prog [a].tap" size="$(size c/a.tap)" sha1="$(sha1sum < c/a.tap | cut -d' ' -f1 | tr a-f A-F)"/>
	</game>
	<game name="Wrong Size">
		<rom name="Wrong.tap" size="$(($(size c/renamed.tap) + 1))" crc="$(crc c/renamed.tap)"/>
	</game>
	<game name="By Md5 &amp; more">
		<rom name="Disk.trd" size="1" md5="$(md5sum < c/img.trd | cut -d' ' -f1)"/>
	</game>
</datafile>
END
N="not in the DAT"
status=0
"$KELMOT" --index=db --dat=tosec.dat > got 2> err || status=$?
[ "$status" = 0 ] || fail "--dat ended with $status: $(cat err)"
printf '%s' "c/a.tap${T}Prog (1982)(Us)
c/a.tap${T}Prog (1982)(Us)[a]
c/changed.tap${T}$N
c/ctrl?name.tap${T}$N
c/damaged.tap${T}$N
c/img.trd${T}By Md5 & more
c/img.zip${T}$N
c/img.zip${T}img.trd${T}By Md5 & more
c/p.hobeta${T}$N
c/renamed.tap${T}$N
c/renum.tap${T}$N
c/sub/a_copy.tap${T}Prog (1982)(Us)
c/sub/a_copy.tap${T}Prog (1982)(Us)[a]
" | cmp -s - got || fail "--dat answered:"$'\n'"$(cat got)"
# The names stay in the index, with the programs of what they name.
[ "$(sqlite3 db "SELECT tosec FROM place WHERE path = 'c/a.tap' ORDER BY tosec" | tr '\n' '|')" = \
    "Prog (1982)(Us)|Prog (1982)(Us)[a]|" ] || fail "the names kept: $(sqlite3 db 'SELECT * FROM tosec')"
echo '<datafile><game name="None"><rom name="x" size="1" crc="00000000"/></game></datafile>' > none.dat
status=0
"$KELMOT" --index=db --dat none.dat > /dev/null || status=$?
[ "$status" = 1 ] || fail "--dat naming nothing ended with $status"

# The rows of index $1, all of them.
rows() {
    sqlite3 "$1" "SELECT * FROM container ORDER BY id; SELECT * FROM entry ORDER BY container, number;
        SELECT sha1, dialect, lines, hex(line_hashes) FROM program ORDER BY sha1, dialect;
        SELECT * FROM version ORDER BY grp, rank; SELECT * FROM tosec ORDER BY sha1, name"
}

# Another directory's rows stay when c is indexed again, c2's too though
# its name starts as c's does.
mkdir c2
zmakebas -n two -o c2/two.tap q.bas
"$KELMOT" --index=db c2
rows db > before
# Nothing changed: the files are only looked at, none opened.
if command -v strace > /dev/null; then
    ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=open,openat -o trace "$KELMOT" --index=db c
    ! matches '"c/' trace || fail "an unchanged run opened $(grep '"c/' trace)"
else
    "$KELMOT" --index=db c
fi
rows db | cmp -s before - || fail "an unchanged run changed the rows"
# One file touched: read again, the same answers.
touch -d '2001-02-03 04:05:06' c/renum.tap
"$KELMOT" --index=db c
answers --versions "c/a.tap${T}#1${T}prog${T}100%
c/changed.tap${T}#1${T}prog${T}90%
c/renum.tap${T}#1${T}prog${T}100%
"
[ "$(sqlite3 db "SELECT mtime FROM container WHERE path = 'c/renum.tap'")" = "$(date -d '2001-02-03 04:05:06' +%s)000000000" ] ||
    fail "the touched file's time: $(sqlite3 db "SELECT mtime FROM container WHERE path = 'c/renum.tap'")"
# One removed: its rows go, with its copies and its sameness.
rm c/sub/a_copy.tap
"$KELMOT" --index=db c
answers --identical "c/img.trd
c/img.zip${T}img.trd
"
[ "$(sqlite3 db "SELECT count(*) FROM container WHERE path LIKE 'c2/%'")" = 1 ] || fail "c2's rows went"
[ "$(sqlite3 db "SELECT count(*) FROM container WHERE path LIKE 'c/sub/%'")" = 0 ] || fail "the removed file's rows stayed"

# Stopped by SIGINT while it waits for a FIFO (held open here, so reading
# it waits): status 130, and the index as it was; the next run gives the
# rows of one never stopped.
mkfifo slow
exec 3<> slow
"$KELMOT" --index=stopped.db c slow 2> stop.err 3>&- &
pid=$!
# The signal goes only once the run reads the FIFO: before, a background
# job of a script ignores SIGINT, and a busy machine (the sanitized build
# beside the other tests) may take its time to start.
opened=no
for _ in $(seq 1200); do
    if ls -l "/proc/$pid/fd" 2> /dev/null | matches slow; then opened=yes; break; fi
    sleep 0.05
done
[ "$opened" = yes ] || fail "stopped: the run never opened the FIFO: $(cat stop.err)"
kill -INT "$pid"
sleep 0.2
exec 3>&-
status=0
wait "$pid" || status=$?
[ "$status" = 130 ] || fail "stopped, --index ended with $status: $(cat stop.err)"
matches 'stopped; stopped.db is as it was before' stop.err || fail "stopped: $(cat stop.err)"
[ -z "$(rows stopped.db)" ] || fail "a stopped run kept rows: $(rows stopped.db)"
"$KELMOT" --index=stopped.db c 2> /dev/null
"$KELMOT" --index=whole.db c 2> /dev/null
rows stopped.db > stopped.rows
rows whole.db | cmp -s stopped.rows - || fail "after a stopped run, other rows than a whole run's"

# Indexes made apart and merged answer as one index of both.
"$KELMOT" --index=part.db c2
"$KELMOT" --index=whole.db --merge=part.db
"$KELMOT" --index=both.db c c2 2> /dev/null
for q in --copies --identical --versions; do
    "$KELMOT" --index=both.db $q > want
    "$KELMOT" --index=whole.db $q | cmp -s want - || fail "merged: $q differs from one index of both"
done
[ "$(sqlite3 whole.db "SELECT count(*) FROM container WHERE path = 'c2/two.tap'")" = 1 ] || fail "merge lost c2/two.tap"

# Statuses: nothing found is 1; an index that cannot be read or written,
# a path that is not there, a question without --index are 2.
mkdir empty
"$KELMOT" --index=empty.db empty
status=0
"$KELMOT" --index=empty.db --copies > /dev/null || status=$?
[ "$status" = 1 ] || fail "no copies: status $status"
for args in "--index=missing.db --copies" "--index=/nonexistent/x.db c" "--index=db nowhere" "--copies" \
    "--index=db --copies --versions" "--index=db --merge=missing.db"; do
    status=0
    "$KELMOT" $args > /dev/null 2> err || status=$?
    [ "$status" = 2 ] || fail "$args: status $status"
    [ -s err ] || fail "$args: no message"
done

# Only an index option loads SQLite.
LD_DEBUG=libs "$KELMOT" --list c/a.tap 2>&1 > /dev/null | matches 'libsqlite3' && fail "--list loaded libsqlite3"
LD_DEBUG=libs "$KELMOT" --index=db --copies 2>&1 > /dev/null | matches 'libsqlite3' || fail "--copies did not load libsqlite3"
echo "PASS"
