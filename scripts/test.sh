#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, once built
# with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev zmakebas z80dasm pasmo tmux procps \
    dpkg-dev file groff-base strace chromium cpmtools libdsk-utils fuse-emulator-utils zip gzip valgrind python3-pil sqlite3 sox libsox-fmt-mp3
# The NextBASIC check compares with npm's txt2bas; a machine whose Node.js
# came from elsewhere keeps its own npm, and without one the check is skipped.
command -v npm > /dev/null || ensure_packages nodejs npm || echo "npm not installed: the NextBASIC check will be skipped"
jobs=$(nproc)

cmake -S "$top" -B "$top/build" > /dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "=== again with AddressSanitizer and UndefinedBehaviorSanitizer ==="
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$top" -B "$top/build-sanitize" -DKELMOT_SANITIZE=ON -DKELMOT_BENCHMARKS=OFF > /dev/null
cmake --build "$top/build-sanitize" -j "$jobs"
ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs"
