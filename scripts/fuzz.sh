#!/usr/bin/env bash
# Fuzzes the load and decoding path with libFuzzer for SECONDS (default 60).
# Usage: scripts/fuzz.sh [SECONDS] [extra libFuzzer flags]
# New inputs go to build-fuzz/corpus (seeded from fuzz/corpus and the
# samples); a crashing input is written to build-fuzz/crash-*.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-60}
shift || true

CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DKELMOT_FUZZ=ON > /dev/null
cmake --build "$top/build-fuzz" -j "$(nproc)" --target kelmot_fuzz
mkdir -p "$top/build-fuzz/corpus"
cp -n "$top"/fuzz/corpus/* "$top"/samples/*.hobeta "$top/build-fuzz/corpus/"
cd "$top/build-fuzz"
exec ./fuzz/kelmot_fuzz -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$@" corpus
