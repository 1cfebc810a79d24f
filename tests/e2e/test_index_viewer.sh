#!/usr/bin/env bash
# The viewer with KELMOT_INDEX naming an index: once the listing is shown,
# a notice counts the program's copies and versions (the title says
# nothing of them); i lists them, Enter opens the one chosen, Esc comes
# back. The first screen does not wait for the index: an index that
# cannot be read yet (a FIFO nobody writes) leaves the listing on the
# screen, and its trouble is told once it can be read. Without
# KELMOT_INDEX, SQLite is never loaded. Indexing shows its progress on a
# terminal, and Ctrl+C stops it.
. "$(dirname "$0")/lib.sh"
needs zmakebas
needs zip

mkdir -p "$WORK/c"
for n in 1 2 3 4 5 6 7 8 9 10; do echo "$((n * 10)) PRINT \"line $n\""; done > "$WORK/p.bas"
awk '{ $1 = $1 * 2 + 5; print }' "$WORK/p.bas" > "$WORK/renum.bas"
zmakebas -n prog -o "$WORK/c/a.tap" "$WORK/p.bas"
cp "$WORK/c/a.tap" "$WORK/c/b.tap"
(cd "$WORK/c" && zip -q z.zip a.tap)
zmakebas -n prog -o "$WORK/c/renum.tap" "$WORK/renum.bas"
"$KELMOT" --index="$WORK/ix.db" "$WORK/c"

start_shell 80 25
run_cmd "KELMOT_INDEX=$WORK/ix.db $KELMOT $WORK/c/a.tap"
wait_row 25 '^2 copies, 1 version in the index'
row 1 | matches -E 'cop|version' && fail "the title tells the index: $(row 1)"
keys i
wait_for '2 copies, 1 version in the index ═'
pane | matches -F "copy  $WORK/c/b.tap #1 prog" || fail "no copy b.tap in the window"
pane | matches -F "copy  $WORK/c/z.zip:a.tap #1 prog" || fail "no copy in the zip in the window"
pane | matches -F "100%  $WORK/c/renum.tap #1 prog" || fail "no version renum.tap in the window"
keys End Enter
wait_row 2 '^   25 PRINT "line 1"'
# The first Esc puts the new listing's notice away, the second leaves it.
wait_row 25 '^0 copies, 1 version in the index'
keys Escape
wait_row 25 '^1Help'
keys Escape
wait_row 2 '^   10 PRINT "line 1"'
keys F10
expect_clean_terminal

# Indexing on a terminal shows how far it has come; Ctrl+C stops it (a
# FIFO held open keeps it waiting) and leaves the index as it was.
mkfifo "$WORK/slow"
# The pane's shell is started first: it must not hold the FIFO open too.
start_shell 80 25
exec 3<> "$WORK/slow"
run_cmd "$KELMOT --index=$WORK/ix.db $WORK/c $WORK/slow 3>&-"
wait_for "^[0-9]+ of 1 files, [0-9]+ files/s, "
keys C-c
exec 3>&-
wait_for "stopped; $WORK/ix.db is as it was before"
[ "$(last_status)" = 130 ] || fail "Ctrl+C: status $(last_status)"

# The listing comes first, whatever the index does.
mkfifo "$WORK/later.db"
start_shell 80 25
run_cmd "KELMOT_INDEX=$WORK/later.db $KELMOT $WORK/c/a.tap"
wait_row 2 '^   10 PRINT "line 1"'
: > "$WORK/later.db"
wait_row 25 "^Index $WORK/later.db: "
keys F10
expect_clean_terminal

# No index named: SQLite stays out of the process.
start_shell 80 25
run_cmd "LD_DEBUG=libs LD_DEBUG_OUTPUT=$WORK/ld $KELMOT $WORK/c/a.tap"
wait_row 2 '^   10 PRINT "line 1"'
keys i
wait_row 25 '^No index: KELMOT_INDEX names none'
keys F10
expect_clean_terminal
cat "$WORK"/ld.* | matches libsqlite3 && fail "SQLite was loaded without an index"
echo "ok"
