#!/usr/bin/env bash
# Fuzzes one target with libFuzzer for SECONDS (default 60), with the
# dictionary of fuzz/kelmot.dict. TARGET: load (HoBeta loading and
# decoding, the default), containers (recognition and every reader), trdos
# (TR-DOS image and SCL readers), disks (the .fdi, .udi, .td0, .mgt and
# .mdr readers), blocks (our walk over tape blocks and
# snapshot memory), options (the command-line parser), sound (recordings
# and the tape signal decoder) or tape_files (the TZX and PZX readers and
# writers).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET] [extra libFuzzer flags]
# New inputs go to build-fuzz/corpus-TARGET (seeded from the checked-in
# corpus); a crashing input is written to build-fuzz/crash-*: copy a small,
# telling one into the target's corpus so the test command replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-60}
shift || true
target=load
case "${1:-}" in
    load | containers | trdos | disks | plus3 | blocks | options | zx81 | next | sound | tape_files) target=$1; shift ;;
esac
case "$target" in
    load) seeds=("$top"/fuzz/corpus/*) ;;
    containers) seeds=("$top"/fuzz/corpus-containers/* "$top"/samples/*.hobeta) ;;
    *) seeds=("$top"/fuzz/corpus-"${target//_/-}"/*) ;;
esac

# Several targets may fuzz at once (one per core): they take turns to
# configure and build the shared build directory.
mkdir -p "$top/build-fuzz"
(
    flock 9
    CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DKELMOT_FUZZ=ON > /dev/null
    cmake --build "$top/build-fuzz" -j "$(nproc)" --target "kelmot_fuzz_$target"
) 9> "$top/build-fuzz/.build-lock"
corpus=corpus-${target//_/-}
mkdir -p "$top/build-fuzz/$corpus"
cp -n "${seeds[@]}" "$top/build-fuzz/$corpus/"
cd "$top/build-fuzz"
exec "./fuzz/kelmot_fuzz_$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -dict="$top/fuzz/kelmot.dict" "$@" "$corpus"
