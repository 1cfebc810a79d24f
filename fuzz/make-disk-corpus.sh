#!/usr/bin/env bash
# Rebuilds the seed corpus of the disks fuzz target (fuzz/corpus-disks: a
# first byte choosing the reader, 0 .fdi, 1 .udi, 2 .td0, 3 .mgt, 4 .mdr,
# then the image) and adds the same images to the container target's
# corpus, from the test program tests/fixtures/containers/menu.bas. Images
# are cut to stay within the 8 KB that scripts/fuzz.sh lets inputs grow to.
# Run by hand; the files are committed. Needs zmakebas.
# Usage: fuzz/make-disk-corpus.sh MKIMAGE
set -euo pipefail
mkimage=$(realpath "${1:?usage: make-disk-corpus.sh MKIMAGE}")
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/fuzz/corpus-disks
containers=$top/fuzz/corpus-containers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p "$out"

zmakebas -r -o menu.raw "$top/tests/fixtures/containers/menu.bas"
head -c 200 /dev/zero | tr '\0' '\311' > code.bin
files=(-n menu -a 10 menu.raw -n code -t C code.bin)

# seed CHOICE NAME KIND [OPTION]...: the image with its choice byte.
seed() {
    local choice=$1 name=$2 kind=$3
    shift 3
    "$mkimage" "$kind" "$name" "$@" "${files[@]}"
    head -c 8000 "$name" > "$name.cut"
    { printf "\\x$choice"; cat "$name.cut"; } > "$out/$name"
}
seed 00 menu.fdi fdi -L SEEDS
seed 00 protected.fdi fdi -P
seed 01 menu.udi udi -L SEEDS
seed 02 menu.td0 td0 -L SEEDS
seed 02 packed.td0 td0z -L SEEDS
seed 02 bad-crc.td0 td0 -x
seed 03 menu.mgt mgt
seed 04 menu.mdr mdr -L SEEDS
seed 04 bad-sum.mdr mdr -x
for name in menu.fdi menu.td0 packed.td0 menu.mdr; do cp "$name.cut" "$containers/$name"; done
