#!/usr/bin/env python3
"""Whole-process comparisons, run again with: benchmarks/compare_processes.py BUILD_DIR [KELMOT ...]

For each kelmot binary given (by default BUILD_DIR/kelmot), side by side:
  1. --print of a small HoBeta program against listbasic (Debian's
     fuse-emulator-utils) on the same program as a .tap;
  2. launch to the first screen at 80x25 in a pseudo-terminal against less
     on a text file of the same size, and the peak memory of both;
  3. -r --find over 100, 1,000 and 10,000 containers made from a few
     real-looking ones (mkimage, mkhobeta, zmakebas);
  4. --list of a 10-minute recording of a tape (tape2wav, sox: 44.1 kHz
     16-bit mono) against audio2tape on the same file, and the peak memory
     of both.
Runs alternate A B A B; medians are quoted. Figures only: nothing here
passes or fails.
"""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

RUNS = 11

PROGRAM = """10 REM small program
20 BORDER 0: PAPER 0: INK 7: CLS
30 LET score=0: LET lives=3
40 PRINT AT 0,0;"SCORE ";score;" LIVES ";lives
50 FOR i=1 TO 10: PRINT AT i,0;"line ";i: NEXT i
60 POKE 23606,0: POKE 23607,60
70 IF INKEY$="" THEN GO TO 70
80 RANDOMIZE USR 15619: REM : LOAD "game"
90 GO SUB 200: GO TO 40
200 LET score=score+10: BEEP 0.1,score/10: RETURN
"""


def run_once(cmd):
    """Wall seconds of one run, output thrown away."""
    start = time.perf_counter()
    subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def peak_kb(cmd):
    """Peak resident kilobytes of one run, as /usr/bin/time -v counts them
    (measured apart: a forked child's size before exec would count too)."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    return int(out.strip().splitlines()[-1])


def first_screen(cmd, marker, quit_key, wrap=()):
    """Seconds until `marker` has been drawn at 80x25 (None when it never is)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execvp((list(wrap) + cmd)[0], list(wrap) + cmd)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.kill(pid, 28)  # SIGWINCH: the size is set after the fork
    start = time.perf_counter()
    seen = b""
    elapsed = None
    while elapsed is None:
        ready, _, _ = select.select([fd], [], [], 5)
        if not ready:
            break
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        if marker in seen:
            elapsed = time.perf_counter() - start
    os.write(fd, quit_key)
    while True:  # drain until it ends
        ready, _, _ = select.select([fd], [], [], 2)
        if not ready:
            break
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed


def first_screen_peak_kb(cmd, marker, quit_key):
    """Peak resident kilobytes of a run shown at 80x25 and quit."""
    with tempfile.NamedTemporaryFile("r") as out:
        first_screen(cmd, marker, quit_key, ["/usr/bin/time", "-f", "%M", "-o", out.name])
        return int(out.read().strip().splitlines()[-1])


def side_by_side(title, a, b, measure, memory):
    """Alternates a and b RUNS times; prints medians and the median ratio."""
    times_a, times_b, ratios = [], [], []
    measure(a), measure(b)  # warm-up
    for _ in range(RUNS):
        ta = measure(a)
        tb = measure(b)
        if ta is None or tb is None:
            continue
        times_a.append(ta), times_b.append(tb), ratios.append(ta / tb)
    mem_a = [memory(a) for _ in range(3)]
    mem_b = [memory(b) for _ in range(3)]
    if not ratios:
        print(f"{title}: not measured")
        return
    print(f"{title}\n  A {' '.join(a)}\n  B {' '.join(b)}")
    print(f"  wall ms  A {statistics.median(times_a) * 1000:7.2f}  B {statistics.median(times_b) * 1000:7.2f}"
          f"  A/B {statistics.median(ratios):.2f}")
    print(f"  peak KB  A {statistics.median(mem_a):7.0f}  B {statistics.median(mem_b):7.0f}"
          f"  A/B {statistics.median(mem_a) / statistics.median(mem_b):.2f}")


def make_fixtures(build, work):
    bas = os.path.join(work, "small.bas")
    with open(bas, "w") as f:
        f.write(PROGRAM)
    raw = os.path.join(work, "small.raw")
    subprocess.run(["zmakebas", "-r", "-o", raw, bas], check=True)
    subprocess.run(["zmakebas", "-n", "small", "-a", "10", "-o", os.path.join(work, "small.tap"), bas], check=True)
    subprocess.run([os.path.join(build, "mkhobeta"), "-n", "small", "-a", "10", raw,
                    os.path.join(work, "small.hobeta")], check=True)
    files = ["-n", "menu", "-a", "10", raw, "-n", "game", raw, "-n", "loader", raw]
    subprocess.run([os.path.join(build, "mkimage"), "trd", os.path.join(work, "disk.trd"), "-d", "3"] + files, check=True)
    subprocess.run([os.path.join(build, "mkimage"), "scl", os.path.join(work, "disk.scl")] + files, check=True)


def collection(work, count):
    """A directory of `count` containers, copies of the fixtures in turn."""
    top = os.path.join(work, f"collection-{count}")
    if os.path.isdir(top):
        return top
    kinds = ["small.hobeta", "disk.trd", "disk.scl", "small.tap"]
    for i in range(count):
        sub = os.path.join(top, f"{i // 500:03d}")
        os.makedirs(sub, exist_ok=True)
        name = kinds[i % len(kinds)]
        shutil.copyfile(os.path.join(work, name), os.path.join(sub, f"{i:05d}-{name}"))
    return top


def ten_minute_recording(work):
    """A recording of about 10 minutes: the small program's tape, again and again."""
    one = os.path.join(work, "small.wav")
    subprocess.run(["tape2wav", os.path.join(work, "small.tap"), one], check=True)
    sixteen = os.path.join(work, "small16.wav")
    subprocess.run(["sox", "-D", one, "-b", "16", sixteen], check=True)
    seconds = float(subprocess.run(["soxi", "-D", sixteen], capture_output=True, check=True, text=True).stdout)
    ten = os.path.join(work, "ten-minutes.wav")
    subprocess.run(["sox", "-D"] + [sixteen] * int(600 / seconds + 1) + [ten], check=True)
    return ten


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    kelmots = sys.argv[2:] or [os.path.join(build, "kelmot")]
    with tempfile.TemporaryDirectory() as work:
        make_fixtures(build, work)
        hobeta = os.path.join(work, "small.hobeta")
        big = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "adventure.hobeta")
        text = os.path.join(work, "same-size.txt")
        listing = subprocess.run([kelmots[0], "--print", big], capture_output=True, check=True).stdout
        size = os.path.getsize(big)
        with open(text, "wb") as f:
            f.write((listing * (size // len(listing) + 1))[:size])
        for kelmot in kelmots:
            print(f"== {kelmot} ==")
            side_by_side("--print of a small program against listbasic on the same .tap",
                         [kelmot, "--print", hobeta], ["listbasic", os.path.join(work, "small.tap")], run_once,
                         peak_kb)
            marker = lambda cmd: b"same-size.txt" if cmd[0] == "less" else b"Quit"
            side_by_side("first screen at 80x25 against less on a text file of the same size",
                         [kelmot, big], ["less", text], lambda cmd: first_screen(cmd, marker(cmd), b"q"),
                         lambda cmd: first_screen_peak_kb(cmd, marker(cmd), b"q"))
            recording = ten_minute_recording(work)
            side_by_side("--list of a 10-minute recording against audio2tape on the same file",
                         [kelmot, "--list", recording], ["audio2tape", recording, os.path.join(work, "out.tzx")],
                         run_once, peak_kb)
            for count in (100, 1000, 10000):
                top = collection(work, count)
                run_once([kelmot, "-r", "--find=poke 23606", top])  # warm-up
                times = sorted(run_once([kelmot, "-r", "--find=poke 23606", top]) for _ in range(5))
                print(f"-r --find over {count:5d} containers: {times[2] * 1000:8.1f} ms"
                      f" ({times[2] / count * 1e6:.0f} us a file)")


if __name__ == "__main__":
    main()
