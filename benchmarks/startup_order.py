#!/usr/bin/env python3
"""Writes the order in which the linker lays out the code kelmot runs at its
start, run again with: benchmarks/startup_order.py BUILD_DIR > src/app/startup_order.txt

The viewer's first screen and a --print touch only some 140 of the program's
functions, but they lie all over its 1 MB of code, and the kernel maps code
in 64 KB windows: nearly the whole program becomes resident. Laid out side
by side (gold's --section-ordering-file, over one section per function),
they take a few windows, and the first screen needs about 0.5 MB less.

The functions are those valgrind's callgrind sees run while BUILD_DIR/kelmot
shows the first screen of a program and of a disk catalogue at 80x25 and
quits, and prints a program. Names the code no longer has are passed over
by the linker, so an old list only costs memory, never correctness.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_processes  # noqa: E402  (the pseudo-terminal driver)


def executed(cmd, work, screen):
    """The names of the functions run by `cmd` (a first screen when `screen`)."""
    out = os.path.join(work, "callgrind.out")
    grind = ["valgrind", "--tool=callgrind", "--dump-instr=no", f"--callgrind-out-file={out}"]
    if screen:
        compare_processes.first_screen(cmd, b"Quit", b"q", grind)
    else:
        subprocess.run(grind + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    names = set()
    with open(out) as f:
        for line in f:
            m = re.match(r"c?fn=\(\d+\) (.*)", line)
            if m:
                names.add(m.group(1).strip())
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    kelmot = os.path.join(build, "kelmot")
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sample = os.path.join(top, "samples", "adventure.hobeta")
    with tempfile.TemporaryDirectory() as work:
        compare_processes.make_fixtures(build, work)
        names = executed([kelmot, sample], work, True)
        names |= executed([kelmot, os.path.join(work, "disk.trd")], work, True)
        names |= executed([kelmot, "--print", os.path.join(work, "small.hobeta")], work, False)
    symbols = [line.split()[2] for line in subprocess.run(["nm", kelmot], capture_output=True, text=True,
                                                              check=True).stdout.splitlines()
               if len(line.split()) == 3 and line.split()[1] in "tTwW"]
    demangled = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True,
                               check=True).stdout.splitlines()
    print("# The code kelmot runs at its start, laid out together by the linker;")
    print("# written by benchmarks/startup_order.py (see there).")
    for mangled, name in sorted(zip(symbols, demangled)):
        if name in names or mangled in names:
            print(f".text.{mangled}")
            print(f".text.startup.{mangled}")


if __name__ == "__main__":
    main()
