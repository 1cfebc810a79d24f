# Checks that cannot run on this machine, for lack of a tool. A script
# that cannot run at all ends at once with 77 (needs TOOL...); one that
# skipped some check but passed the others ends with 77 all the same
# (skipped WHY, then skip_status at its end). ctest shows 77 as skipped
# (SKIP_RETURN_CODE): a check that could not run must not count as passed.
# Sourced by tests/cli/lib.sh and tests/e2e/lib.sh.
SKIPPED=()

# skipped WHY: a check that cannot run on this machine.
skipped() { SKIPPED+=("$*;"); }

# needs TOOL...: ends the script, skipped, unless every TOOL is on the PATH.
needs() {
    local tool missing=()
    for tool; do command -v "$tool" > /dev/null || missing+=("$tool"); done
    [ ${#missing[@]} = 0 ] && return 0
    echo "SKIPPED: not installed: ${missing[*]}"
    exit 77
}

# skip_status STATUS: the status a script that would end with STATUS ends
# with: 77 instead of 0 where it skipped a check, which it then names.
skip_status() {
    if [ "$1" = 0 ] && [ ${#SKIPPED[@]} -gt 0 ]; then
        echo "SKIPPED: ${SKIPPED[*]}"
        return 77
    fi
    return "$1"
}
