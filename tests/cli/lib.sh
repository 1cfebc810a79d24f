# Shared by the tests of the real binary outside a terminal: a temporary
# directory removed at the end, fail MESSAGE, needs TOOL and skipped WHY
# (tests/skipping.sh), sanitized BINARY and same_output.
set -euo pipefail
WORK=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../skipping.sh"
_end() {
    local status=$? end=0
    rm -rf "$WORK"
    skip_status "$status" || end=$?
    exit "$end"
}
trap _end EXIT
# A command that fails under set -e (a command substitution assigned, say:
# out=$("$KELMOT" ...)) says where, instead of ending silently.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() { echo "FAIL: $*" >&2; exit 1; }
# matches GREP-ARGS...: grep -q for the end of a pipeline. grep -q stops
# reading at the first match, and under pipefail the writer's SIGPIPE then
# fails the whole pipeline (bash's echo writes line by line), so this reads
# everything and only throws the matched lines away.
matches() { grep "$@" > /dev/null; }
# sanitized BINARY: built with a sanitizer runtime (which reserves huge
# address space and cannot run under valgrind). grep reads all of ldd's
# output: with pipefail, grep -q stopping early would fail the pipeline.
sanitized() { ldd "$1" 2> /dev/null | grep -c 'libasan\|libtsan\|libubsan' > /dev/null; }
. "$(dirname "${BASH_SOURCE[0]}")/../same_output.sh"
