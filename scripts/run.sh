#!/usr/bin/env bash
# Builds kelmot and opens it on a bundled sample (or on the file given).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S "$top" -B "$top/build" -DKELMOT_TESTS=OFF -DKELMOT_BENCHMARKS=OFF > /dev/null
cmake --build "$top/build" -j "$(nproc)" --target kelmot > /dev/null
exec "$top/build/kelmot" "${1:-$top/samples/tour.hobeta}"
