#!/usr/bin/env bash
# Rebuilds the sample HoBeta files from their BASIC text.
# Usage: samples/make-samples.sh MKHOBETA [OUTDIR]
# Needs zmakebas (Debian package zmakebas). OUTDIR defaults to samples/.
set -euo pipefail
mkhobeta=${1:?usage: make-samples.sh MKHOBETA [OUTDIR]}
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tour: every kind of item the viewer shows, autostart at line 10. Two hidden
# numbers are given values that differ from their digits, as protected
# loaders do: RANDOMIZE USR 0 really calls 23760, GO TO 200 really goes to 9999.
zmakebas -r -o "$work/tour.raw" "$here/src/tour.bas"
"$mkhobeta" -n tour -a 10 \
    -p F9C0300E0000000000:F9C0300E0000D05C00 \
    -p EC3230300E0000C80000:EC3230300E00000F2700 \
    "$work/tour.raw" "$out/tour.hobeta"

# adventure: a program of several hundred lines.
bash "$here/src/adventure.sh" > "$work/adventure.bas"
zmakebas -r -o "$work/adventure.raw" "$work/adventure.bas"
"$mkhobeta" -n adventur -a 1 "$work/adventure.raw" "$out/adventure.hobeta"
