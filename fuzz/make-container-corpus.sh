#!/usr/bin/env bash
# Rebuilds the seed corpus of the container fuzz target from the test
# program tests/fixtures/containers/menu.bas: one small file of each format,
# plain, damaged and compressed. Run by hand; the files are committed.
# Needs zmakebas, gzip, bzip2, zip, python3, snapconv and tapeconv (Debian
# packages zmakebas, gzip, bzip2, zip, python3, fuse-emulator-utils).
# Usage: fuzz/make-container-corpus.sh MKIMAGE
set -euo pipefail
mkimage=$(realpath "${1:?usage: make-container-corpus.sh MKIMAGE}")
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/fuzz/corpus-containers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

zmakebas -r -o menu.raw "$top/tests/fixtures/containers/menu.bas"
zmakebas -a 10 -n menu -o menu.tap "$top/tests/fixtures/containers/menu.bas"
head -c 200 /dev/zero | tr '\0' '\311' > code.bin

# Disk images cut after the files: the seeds stay small, the readers see
# every region of a real image.
"$mkimage" trd "$out/menu.trd" -L SEEDS -s 5120 -n menu -a 10 menu.raw -n code -t C code.bin
"$mkimage" trd "$out/deleted.trd" -d 1 -m 2:99:3 -s 4864 -n 'a\x07b' menu.raw -n code -t C code.bin
"$mkimage" scl "$out/menu.scl" -n menu -a 10 menu.raw -n code -t C code.bin
"$mkimage" scl "$out/bad-sum.scl" -x -n menu menu.raw
cp menu.tap "$out/menu.tap"
tapeconv menu.tap "$out/menu.tzx"
head -c 300 menu.tap > "$out/cut.tap"

# A 48K snapshot with the program at 23755, then the same as .z80 and .szx.
python3 - "$work/menu.raw" "$work/menu.sna" <<'PY'
import struct, sys
prog = open(sys.argv[1], 'rb').read()
ram = bytearray(0xC000)
def poke16(addr, v): ram[addr - 0x4000:addr - 0x4000 + 2] = struct.pack('<H', v)
start = 23755
poke16(23635, start)                      # PROG
poke16(23627, start + len(prog))          # VARS
ram[start + len(prog) - 0x4000] = 0x80    # no variables
poke16(23641, start + len(prog) + 1)      # E_LINE
poke16(0xFF00, 0x1303)                    # the stacked PC
header = bytes(23) + struct.pack('<H', 0xFF00) + bytes([1, 7])
open(sys.argv[2], 'wb').write(header + bytes(ram))
PY
snapconv menu.sna "$out/menu.z80"
snapconv menu.sna "$out/menu.szx"

gzip -9n < "$out/menu.scl" > "$out/menu.scl.gz"
bzip2 -9 < menu.tap > "$out/menu.tap.bz2"
(cd "$out" && rm -f menu.zip && zip -qX menu.zip menu.tap)
