#!/usr/bin/env bash
# Fuzzes with libFuzzer for SECONDS (default 60). TARGET is `load` (the
# HoBeta load and decoding path, the default) or `containers` (container
# recognition and every reader).
# Usage: scripts/fuzz.sh [SECONDS] [load|containers] [extra libFuzzer flags]
# New inputs go to build-fuzz/corpus-TARGET (seeded from the checked-in
# corpus and the samples); a crashing input is written to build-fuzz/crash-*.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-60}
shift || true
target=load
if [ "${1:-}" = load ] || [ "${1:-}" = containers ]; then
    target=$1
    shift
fi
if [ "$target" = load ]; then
    binary=kelmot_fuzz seeds=("$top"/fuzz/corpus/*)
else
    binary=kelmot_fuzz_containers seeds=("$top"/fuzz/corpus-containers/* "$top"/fuzz/corpus/*)
fi

CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DKELMOT_FUZZ=ON > /dev/null
cmake --build "$top/build-fuzz" -j "$(nproc)" --target "$binary"
corpus=corpus-$target
mkdir -p "$top/build-fuzz/$corpus"
cp -n "${seeds[@]}" "$top"/samples/*.hobeta "$top/build-fuzz/$corpus/"
cd "$top/build-fuzz"
exec "./fuzz/$binary" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$@" "$corpus"
