#!/usr/bin/env bash
# Start-up failures in a real terminal: each message is shown, stays
# readable after the program has ended, the status is non-zero and the
# terminal is left as it was.
. "$(dirname "$0")/lib.sh"

cd "$WORK"
printf 'not a hobeta file at all, just text\n' > notes.txt
# A valid header (name "empty", type B, sizes 0) and nothing after it.
printf 'empty   B\x00\x00\x00\x00\x00\x01' > empty.hobeta
sum=0
for b in $(od -An -tu1 -v empty.hobeta); do sum=$((sum + b)); done
chk=$(( (sum * 257 + 105) & 0xFFFF ))
printf "$(printf '\\x%02x\\x%02x' $((chk & 0xFF)) $((chk >> 8)))" >> empty.hobeta
[ "$(stat -c %s empty.hobeta)" = 17 ] || fail "fixture is not 17 bytes"

start_shell 80 25

check() {  # check STATUS COMMAND EXPECTED-LINE
    run_clean "$2"
    wait_for "^$3\$"
    expect_clean_terminal "$1"
}

check 2 "$KELMOT" 'Kelmot <HoBeta file>'
check 1 "$KELMOT $WORK/no-such-file" "Can't open file $WORK/no-such-file"
check 1 "$KELMOT $WORK/notes.txt" "$WORK/notes.txt isn't HoBeta Basic file"
check 1 "$KELMOT $WORK/empty.hobeta" "$WORK/empty.hobeta: no BASIC program after the header"
check 1 "$KELMOT $WORK" "Can't open file $WORK"

# The whole banner and usage text, line by line.
run_clean "$KELMOT > banner.txt"
expect_status 2
expected=$'\nKelmot,  v0.6b\n'
[ "$(sed -n 2p banner.txt)" = 'Kelmot,  v0.6b' ] || fail "banner line: $(sed -n 2p banner.txt)"
[ "$(sed -n 1p banner.txt)" = '' ] || fail "banner does not start with an empty line"
[ "$(sed -n 5,8p banner.txt | tr '\n' '|')" = '|Usage:|Kelmot <HoBeta file>||' ] || fail "usage text: $(cat banner.txt)"
[ "$(wc -l < banner.txt)" = 8 ] || fail "banner and usage are not 8 lines"

# A console one column too narrow, and one row too low.
sample="$SRC/samples/tour.hobeta"
for size in "79 25" "80 24"; do
    start_shell $size
    check 1 "$KELMOT $sample" 'Unsupported videomode'
done

# Standard output not a terminal: the listing is printed instead, plain.
out=$("$KELMOT" "$sample" < /dev/null 2>&1 | cat) && status=0 || status=$?
[ "$status" = 0 ] || fail "printing into a pipe exited with $status"
printf '%s' "$out" | matches '^   10 BORDER 0:PAPER 0:INK 7:CLS$' || fail "no listing in the pipe: $out"
if printf '%s' "$out" | matches $'\e'; then fail "escape codes written into a pipe"; fi

# Standard input a pipe, output the terminal: keys come from the terminal.
start_shell 80 25
run_cmd "echo data | $KELMOT $sample"
wait_for '^NAME: tour'
keys Down
wait_for '^   20 PRINT AT'
keys q
expect_clean_terminal 0
# No controlling terminal at all: one line and status 1.
run_clean "setsid -w $KELMOT $sample < /dev/null"
expect_status 1
pane | matches -x 'kelmot: no terminal to read keys from' || fail "no message without a terminal"

# A terminal that curses cannot take on: the terminal type is good when the
# program looks at it first and unknown when curses reads it again for the
# first screen (a stand-in for getenv answers so from its second call on),
# so newterm() fails. Curses is linked into the release binary, so getenv,
# which it takes from the C library, is what can be stood in for. One line,
# status 1, and the terminal as it was.
cat > second_term.c <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>
char *getenv(const char *name) {
    static int calls;
    char *(*real)(const char *) = (char *(*)(const char *))dlsym(RTLD_NEXT, "getenv");
    if (strcmp(name, "TERM") == 0 && calls++ > 0) return "kelmot-no-such-terminal";
    return real(name);
}
C
cc -shared -fPIC -o second_term.so second_term.c -ldl || fail "cannot build the stand-in for getenv"
preload="$WORK/second_term.so"
# A sanitized binary wants its own runtime loaded before anything else.
asan_runtime=$( (ldd "$KELMOT" 2>/dev/null || true) | awk '$1 ~ /^libasan/ { print $3 }')
[ -z "$asan_runtime" ] || preload="$asan_runtime $preload"
printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "%s"\n' "$preload" "$KELMOT" "$sample" > refused
chmod +x refused
run_clean "./refused"
wait_for '^kelmot: cannot initialise the terminal$'
wait_for '^\$ ?$'
shown=$(pane | grep -vE '^(\$.*)?$')
[ "$shown" = 'kelmot: cannot initialise the terminal' ] || fail "more than the one line: $shown"
expect_clean_terminal 1
echo "ok"
