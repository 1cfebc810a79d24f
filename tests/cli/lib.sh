# Shared by the tests of the real binary outside a terminal: a temporary
# directory removed at the end, and fail MESSAGE.
set -euo pipefail
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
