#!/usr/bin/env python3
"""The archive index on a large collection, run again with:

    benchmarks/index_collection.py BUILD_DIR WORK_DIR [FILES]

Makes FILES (20,000 by default, about 1 GiB) files under WORK_DIR/collection
from the project's own programs (samples/src/tour.bas,
tests/fixtures/containers/menu.bas, tests/fixtures/listing.bas): each
program as it is, renumbered, and with one line changed; each on tapes,
HoBeta files, gzipped tapes, full TR-DOS images (640 KB) and zips of
images; copies exact and copies whose bytes differ (a tape with a block of
its own behind the program, an image with a counter in a free sector).
Then, side by side, runs alternating A B A B and the medians quoted:
  1. the first index (a new database each run) against
     find DIR -type f -print0 | xargs -0 sha1sum > /dev/null;
  2. a second run over the unchanged tree against the first;
  3. each question over that index;
and the peak memory of the first index. Figures only: nothing here passes
or fails.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

RUNS = 5


def run(*args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def programs(src, work):
    """The distinct programs: (name, zmakebas text)."""
    texts = []
    for rel in ("samples/src/tour.bas", "tests/fixtures/containers/menu.bas", "tests/fixtures/listing.bas"):
        with open(os.path.join(src, rel), encoding="latin-1") as f:
            lines = [l for l in f.read().splitlines() if l[:1].isdigit()]
        texts.append((os.path.splitext(os.path.basename(rel))[0], lines))
    out = []
    for name, lines in texts:
        out.append((name, lines))
        renumbered = []
        for k, line in enumerate(lines):
            number, _, rest = line.partition(" ")
            renumbered.append(f"{1000 + 5 * k} {rest}")
        out.append((name + "r", renumbered))
        for v in range(1, 6):
            changed = list(lines)
            at = (v * 7) % len(changed)
            number, _, _ = changed[at].partition(" ")
            changed[at] = f'{number} PRINT "variant {v}"'
            out.append((f"{name}{v}", changed))
    return out


def make_bases(build, work, progs):
    """Per program: a tape, its raw bytes and a HoBeta file; then images."""
    kelmot, mkimage = os.path.join(build, "kelmot"), os.path.join(build, "mkimage")
    base = os.path.join(work, "base")
    os.makedirs(base, exist_ok=True)
    taps, hobetas, raws = [], [], []
    for name, lines in progs:
        bas = os.path.join(base, name + ".bas")
        with open(bas, "w", encoding="latin-1") as f:
            f.write("\n".join(lines) + "\n")
        tap, raw, hob = (os.path.join(base, name + e) for e in (".tap", ".raw", ".hobeta"))
        run("zmakebas", "-n", name[:10], "-o", tap, bas)
        run("zmakebas", "-r", "-o", raw, bas)
        with open(hob, "wb") as f:
            run(kelmot, "--format=hobeta", "--print", tap, stdout=f)
        taps.append(tap)
        hobetas.append(hob)
        raws.append((name, raw))
    images = []
    for k in range(len(raws)):
        trd = os.path.join(base, f"disk{k}.trd")
        files = []
        for name, raw in (raws[k], raws[(k + 3) % len(raws)], raws[(k + 8) % len(raws)]):
            files += ["-n", name[:8], raw]
        run(mkimage, "trd", trd, *files)
        images.append(trd)
    return taps, hobetas, images


def read(path):
    with open(path, "rb") as f:
        return f.read()


def tape_block(counter, size=32):
    """A headerless data block of `size` bytes holding the counter, as a
    loader's code block would stand behind its program."""
    data = bytes([0xFF]) + (counter.to_bytes(4, "little") * (size // 4 + 1))[:size]
    check = 0
    for b in data:
        check ^= b
    block = data + bytes([check])
    return len(block).to_bytes(2, "little") + block


def make_collection(work, taps, hobetas, images, files):
    """FILES files: about 7% images (most of the bytes), the rest small."""
    import gzip
    import io
    import zipfile

    top = os.path.join(work, "collection")
    shutil.rmtree(top, ignore_errors=True)
    rng = random.Random(40)
    tap_bytes = [read(t) for t in taps]
    hob_bytes = [read(h) for h in hobetas]
    img_bytes = [read(i) for i in images]
    made = 0
    while made < files:
        folder = os.path.join(top, f"set{made // 500:03d}", f"disk{made // 50 % 10}")
        os.makedirs(folder, exist_ok=True)
        kind = rng.random()
        if kind < 0.07:
            image = bytearray(rng.choice(img_bytes))
            if rng.random() < 0.7:  # a variant: a counter in the last (free) sector
                image[-256:-252] = made.to_bytes(4, "little")
            name, data = f"f{made}.trd", bytes(image)
        elif kind < 0.10:
            buffer = io.BytesIO()
            with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
                z.writestr("disk.trd", rng.choice(img_bytes))
            name, data = f"f{made}.zip", buffer.getvalue()
        elif kind < 0.20:
            name, data = f"f{made}.tap.gz", gzip.compress(rng.choice(tap_bytes), mtime=0)
        elif kind < 0.40:
            name, data = f"f{made}.hobeta", rng.choice(hob_bytes)
        else:
            tape = rng.choice(tap_bytes)
            # A code block behind the program, some the same in every copy:
            # the whole is then about a gibibyte.
            tape += tape_block(made if rng.random() < 0.5 else 0, rng.randint(8000, 28000))
            name, data = f"f{made}.tap", tape
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        made += 1
    return top


def timed(command, shell=False):
    """Wall seconds and peak resident kilobytes of one run."""
    start = time.monotonic()
    process = subprocess.Popen(command, shell=shell, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    src = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    kelmot = os.path.join(build, "kelmot")
    os.makedirs(work, exist_ok=True)
    taps, hobetas, images = make_bases(build, work, programs(src, work))
    top = make_collection(work, taps, hobetas, images, files)
    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(top) for f in fs)
    print(f"{files} files, {size / 2**30:.2f} GiB in {top}")
    db = os.path.join(work, "bench.db")
    first, hashed, rss = [], [], []
    for _ in range(RUNS):
        if os.path.exists(db):
            os.remove(db)
        seconds, kb = timed([kelmot, f"--index={db}", top])
        first.append(seconds)
        rss.append(kb)
        hashed.append(timed(f"find {top} -type f -print0 | xargs -0 sha1sum > /dev/null", shell=True)[0])
    again = [timed([kelmot, f"--index={db}", top])[0] for _ in range(RUNS)]
    m = statistics.median
    print(f"first index     {m(first):.2f} s   sha1sum {m(hashed):.2f} s   ratio {m(first) / m(hashed):.2f}")
    print(f"second run      {m(again):.3f} s   ratio to the first {m(again) / m(first):.3f}")
    print(f"peak memory     {max(rss) / 1024:.0f} MB")
    for question in ("--copies", "--identical", "--versions"):
        print(f"{question:15} {m([timed([kelmot, f'--index={db}', question])[0] for _ in range(RUNS)]):.3f} s")


if __name__ == "__main__":
    main()
