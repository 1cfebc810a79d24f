#!/usr/bin/env bash
# The committed samples are exactly what their BASIC text makes.
set -euo pipefail
mkhobeta=$1 src=$2
. "$src/tests/skipping.sh"
needs zmakebas
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$src/samples/make-samples.sh" "$mkhobeta" "$out"
for f in "$out"/*.hobeta; do
    cmp "$f" "$src/samples/$(basename "$f")"
done
echo "ok: $(ls "$out" | wc -l) samples"
