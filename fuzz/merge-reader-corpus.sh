#!/usr/bin/env bash
# Adds to the checked-in corpus of TARGET (disks or plus3) the smallest set
# of the inputs fuzzing found (build-fuzz/corpus-TARGET) that covers all
# that READER was seen to reach (its edges, not their counts), each with its choice byte set so that the
# replay in the test command gives it to READER, as the run that found it
# did (scripts/fuzz.sh with KELMOT_FUZZ_READER=READER gives every input to
# one reader, whatever its first byte).
# Usage: fuzz/merge-reader-corpus.sh TARGET READER   (after scripts/fuzz.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: merge-reader-corpus.sh TARGET READER}
reader=${2:?usage: merge-reader-corpus.sh TARGET READER}
case "$target:$reader" in
    disks:fdi) pick=0 ;; disks:udi) pick=1 ;; disks:td0) pick=2 ;; disks:mgt) pick=3 ;; disks:mdr) pick=4 ;;
    plus3:dsk) pick=odd ;; plus3:plus3dos) pick=even ;;
    *) echo "no reader $reader in target $target" >&2; exit 2 ;;
esac
found=$top/build-fuzz/corpus-$target
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/merged"
# A copy: a fuzzer still running replaces the inputs it shortens.
cp -r "$found" "$work/found"
KELMOT_FUZZ_READER=$reader "$top/build-fuzz/fuzz/kelmot_fuzz_$target" -merge=1 -use_counters=0 -max_len=8192 \
    "$work/merged" "$work/found" > "$work/merge.log" 2>&1 || { tail -5 "$work/merge.log"; exit 1; }
python3 - "$work/merged" "$top/fuzz/corpus-$target" "$reader" "$pick" << 'EOF'
import hashlib, os, sys
merged, out, reader, pick = sys.argv[1:]
added = 0
for name in sorted(os.listdir(merged)):
    data = bytearray(open(os.path.join(merged, name), "rb").read())
    if not data:
        continue
    b = data[0]
    if pick == "odd":
        b |= 1
    elif pick == "even":
        b &= 0xFE
    else:
        # The nearest byte that picks the reader; for +D images the three top
        # bits (all set: a full-size image) are kept.
        want = int(pick)
        top_bits = b & 0xE0 == 0xE0
        b = min((c for c in range(256) if c % 5 == want and (c & 0xE0 == 0xE0) == top_bits),
                key=lambda c: abs(c - b))
    data[0] = b
    path = os.path.join(out, f"{reader}-{hashlib.sha1(data).hexdigest()[:16]}")
    if not os.path.exists(path):
        open(path, "wb").write(data)
        added += 1
print(f"{reader}: {added} inputs added to {out}")
EOF
