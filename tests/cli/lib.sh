# Shared by the tests of the real binary outside a terminal: a temporary
# directory removed at the end, fail MESSAGE, skipped WHY, sanitized BINARY
# and same_output.
set -euo pipefail
WORK=$(mktemp -d)
SKIPPED=()
# A script that passed its other checks but skipped one ends with 77, which
# ctest shows as skipped (SKIP_RETURN_CODE): a check that could not run
# must not count as passed.
_end() {
    local status=$?
    rm -rf "$WORK"
    if [ "$status" = 0 ] && [ ${#SKIPPED[@]} -gt 0 ]; then
        echo "SKIPPED: ${SKIPPED[*]}"
        exit 77
    fi
    exit "$status"
}
trap _end EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# matches GREP-ARGS...: grep -q for the end of a pipeline. grep -q stops
# reading at the first match, and under pipefail the writer's SIGPIPE then
# fails the whole pipeline (bash's echo writes line by line), so this reads
# everything and only throws the matched lines away.
matches() { grep "$@" > /dev/null; }
# skipped WHY: a check that cannot run on this machine.
skipped() { SKIPPED+=("$*;"); }
# sanitized BINARY: built with a sanitizer runtime (which reserves huge
# address space and cannot run under valgrind). grep reads all of ldd's
# output: with pipefail, grep -q stopping early would fail the pipeline.
sanitized() { ldd "$1" 2> /dev/null | grep -c 'libasan\|libtsan\|libubsan' > /dev/null; }
. "$(dirname "${BASH_SOURCE[0]}")/../same_output.sh"
