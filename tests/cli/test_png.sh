#!/usr/bin/env bash
# --format=png through the real binary, read back by an independent PNG
# reader (python3-pil): a SCREEN$ with every colour, BRIGHT and FLASH (in
# its first phase), screens cut short (6,144 and 6,192 bytes: the missing
# attributes are PAPER 7, INK 0), a +3DOS file of 7,040 bytes, a picture
# entry of a TR-DOS disk by #N and by name, a snapshot's screen, --scale
# and --border; the picture on the web page of a disk and a snapshot; a
# screen file passed over by -r; and the refusals: no picture, another
# mode's screen.
# Usage: test_png.sh KELMOT MKIMAGE
. "$(dirname "$0")/lib.sh"
KELMOT=$1
MKIMAGE=$2
cd "$WORK"

PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
if ! "$PYTHON" -c 'import PIL' 2> /dev/null; then
    skipped "python3-pil is not installed"
    exit 0
fi

# The fixtures, and for each the pixels it should give, as text "R,G,B"
# per pixel, computed here from the display file's layout.
"$PYTHON" - <<'PY'
import struct

NORMAL, BRIGHT = 0xD7, 0xFF

def rgb(colour, bright):
    level = BRIGHT if bright else NORMAL
    return ((level if colour & 2 else 0), (level if colour & 4 else 0), (level if colour & 1 else 0))

def expected(data):
    attrs = list(data[6144:6912]) + [0x38] * (6912 - max(len(data), 6144))
    out = []
    for y in range(192):
        row = ((y & 0xC0) << 5) | ((y & 7) << 8) | ((y & 0x38) << 2)
        for x in range(256):
            ink = (data[row + x // 8] >> (7 - x % 8)) & 1
            a = attrs[(y // 8) * 32 + x // 8]
            out.append(rgb(a & 7 if ink else (a >> 3) & 7, a & 0x40))
    return out

def card():
    # Every INK on every PAPER, BRIGHT in the lower half, FLASH on the
    # odd columns; a different bit pattern on every line of a cell.
    b = bytearray(6912)
    for i in range(6144):
        b[i] = (0xF0, 0xCC, 0xAA, 0x81, 0x7E, 0x0F, 0x33, 0x55)[(i >> 8) & 7] ^ (i & 0x11)
    for r in range(24):
        for c in range(32):
            b[6144 + r * 32 + c] = (c % 8) | (((c // 8 + 2 * r) % 8) << 3) | (0x40 if r >= 12 else 0) | (0x80 if c % 2 else 0)
    return bytes(b)

def save(name, data, pixels):
    open(name, 'wb').write(data)
    open(name + '.want', 'w').write('\n'.join('%d,%d,%d' % p for p in pixels) + '\n')

full = card()
save('card.scr', full, expected(full))
save('attrs.scr', full[:6192], expected(full[:6192]))
save('bitmap.scr', full[:6144], expected(full[:6144]))
open('card.raw', 'wb').write(full)
open('timex.shc', 'wb').write(bytes(12288))

# A 48K .sna: 27 bytes of registers (border 1), then RAM from 16384. The
# system variables bound a one-line program, so that the snapshot opens.
ram = bytearray(49152)
ram[0:6912] = full
prog = 23755
line = bytes([0, 10, 2, 0, 0xF9, 0x0D])  # 10 CLS... as bytes: a line of 2
ram[prog - 16384:prog - 16384 + len(line)] = line
vars_ = prog + len(line)
ram[vars_ - 16384] = 0x80
for address, value in ((23635, prog), (23627, vars_), (23641, vars_ + 1)):
    ram[address - 16384:address - 16384 + 2] = struct.pack('<H', value)
header = bytearray(27)
header[26] = 1
header[23:25] = struct.pack('<H', 0xFF00)  # SP, within RAM
open('shot.sna', 'wb').write(bytes(header) + bytes(ram))
open('shot.sna.want', 'w').write(open('card.scr.want').read())
PY

# pixels PNG: the PNG's pixels as text, one "R,G,B" a line; and its size
# on the first line.
pixels() {
    "$PYTHON" -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
print("%dx%d" % im.size)
for p in im.getdata(): print("%d,%d,%d" % p)
' "$1"
}

# Each fixture through --save and through --print into a pipe.
for f in card.scr attrs.scr bitmap.scr shot.sna; do
    "$KELMOT" --format=png --save="$f.png" "$f" || fail "--save of $f: status $?"
    pixels "$f.png" > "$f.got"
    [ "$(head -1 "$f.got")" = 256x192 ] || fail "$f: size $(head -1 "$f.got")"
    tail -n +2 "$f.got" | cmp -s - "$f.want" || fail "$f: pixels differ from the SCREEN\$ layout"
done
"$KELMOT" --format=png card.scr | cat > piped.png
cmp -s piped.png card.scr.png || fail "--print into a pipe gives other bytes than --save"

# A +3DOS file of 7,040 bytes, and the entries of a disk by number and name.
"$MKIMAGE" p3 card.p3 -n CARD.SCR -t 3 card.raw
[ "$(stat -c %s card.p3)" = 7040 ] || fail "+3DOS file of $(stat -c %s card.p3) bytes"
"$MKIMAGE" trd disk.trd -n boot -t B card.raw -n picture -t C card.raw
for args in "card.p3" "disk.trd #2" "disk.trd picture" "disk.trd picture.C"; do
    # shellcheck disable=SC2086
    "$KELMOT" --format=png $args > entry.png || fail "$args: status $?"
    cmp -s entry.png card.scr.png || fail "$args: not the same picture"
done

# --scale repeats each pixel; --border frames the picture in white.
"$KELMOT" --format=png --scale=2 --border card.scr > big.png
"$PYTHON" -c '
import sys
from PIL import Image
big = Image.open("big.png").convert("RGB")
small = Image.open("card.scr.png").convert("RGB")
assert big.size == (640, 512), big.size
for y in range(0, 512, 3):
    for x in range(0, 640, 5):
        inside = 64 <= x < 576 and 64 <= y < 448
        want = small.getpixel(((x - 64) // 2, (y - 64) // 2)) if inside else (0xD7, 0xD7, 0xD7)
        assert big.getpixel((x, y)) == want, (x, y, big.getpixel((x, y)), want)
' || fail "--scale=2 --border"

# Found in a directory, a screen file is passed over as no program file.
mkdir tree
cp card.scr disk.trd tree/
"$KELMOT" -r --print tree > /dev/null || fail "-r over a screen file: status $?"

# Refusals: a file with no picture, another mode's screen, a bad scale.
printf '10 PRINT 1\n' > p.bas
status=0
err=$("$KELMOT" --format=png disk.trd boot 2>&1 > /dev/null) || status=$?
[ "$status" = 1 ] || fail "no picture: status $status"
[ "$err" = "kelmot: no picture boot in disk.trd" ] || fail "no picture: $err"
status=0
err=$("$KELMOT" --format=png timex.shc 2>&1 > /dev/null) || status=$?
[ "$status" = 1 ] || fail "Timex screen: status $status"
[ "$err" = "kelmot: timex.shc: timex.shc is a Timex hi-colour or LoRes screen (12288 bytes), which kelmot doesn't draw" ] ||
    fail "Timex screen: $err"
status=0
err=$("$KELMOT" --format=png --scale=0 card.scr 2>&1 > /dev/null) || status=$?
[ "$status" = 2 ] || fail "--scale=0: status $status"
echo "$err" | matches "^kelmot: --scale must be a whole number from 1 to 16, not '0'$" || fail "--scale=0: $err"

# The web page of a disk with a loading screen, and of a snapshot, shows
# the picture above the listing as a data: PNG.
"$KELMOT" --format=html disk.trd boot > disk.html
"$KELMOT" --format=html shot.sna > shot.html
for page in disk.html shot.html; do
    "$PYTHON" - "$page" <<'PY' || fail "$page: no picture above the listing"
import base64, re, sys
page = open(sys.argv[1]).read()
found = re.search(r'<img [^>]*src="data:image/png;base64,([A-Za-z0-9+/=]+)">\n<pre>', page)
assert found, 'no img before the pre'
assert base64.b64decode(found.group(1)) == open('card.scr.png', 'rb').read(), 'another picture'
PY
done
