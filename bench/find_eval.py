#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How often zerbin-find recovers the settings, and how fast.

Enciphers passages of held-out English (bench/data/heldout.txt, from Arthur
Conan Doyle's "A Scandal in Bohemia", public domain; not the text the
statistics were built from) with random rotors, positions and plugboards
using zerbin-cli, runs zerbin-find on each, and counts a success when the
settings it prints decipher the whole message exactly as the true ones do.
Prints one table per mode: success rate, median wall time and median CPU time
per plugboard kind and cipher length (100 to 800 letters by default).

Tune on other text (--text, e.g. a licence in /usr/share/common-licenses),
never on the held-out text: it is kept for measuring.

    bench/find_eval.py --build build --mode known -n 10
    bench/find_eval.py --build build --mode unknown --lengths 100,400 -n 5
    bench/find_eval.py --build build --mode text --kinds none,5,10 -n 5

--jobs J searches J messages at once, each with --threads threads; on a
machine with J times as many cores the figures are those of one machine with
--threads cores, since the messages and seeds do not change.

Mode `meaningless` measures the other promise, that exit 0 means found: -n
runs (200 by default) on input with nothing to find, of random lengths from
1 to 300 letters: random letters, or a held-out passage enciphered twice under
two random settings, without a crib; and with a crib from a passage that is
not in the message (at a random place, given or not), on random letters or
on another passage's cipher text (never a crib that the passage holds after
all). It counts the runs that exit 0 or 4 (each a wrong answer) and prints
them.

A run that exits 4 printed settings it is not sure of (close rivals read some
letters otherwise): it counts apart, as "+U" beside the successes of its
cell, U the runs whose printed settings were right; the lines below the
table count them all, and the runs that exit 0 with a wrong decipherment.

    bench/find_eval.py --build build --mode meaningless -n 200 --time-limit 10
"""
import argparse
import concurrent.futures
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

CODES = {" ": "SPC", ".": "STP", "?": "QSL", "'": "QPF"}
for _d in range(10):
    CODES[str(_d)] = "QZ" + chr(65 + _d)
ROTORS = ["I", "II", "III", "IV", "V"]
KINDS = ["none", "5", "10", "13", "perm"]


def expand(text):
    out = []
    for ch in text:
        if ch.isascii() and ch.isalpha():
            out.append(ch.upper())
        elif ch in CODES:
            out.append(CODES[ch])
    return "".join(out)


def typed(text):
    """The text as someone would type it into the window: one line, plain quotes."""
    return " ".join(text.replace("\u2019", "'").split())


def passage(rng, text, letters):
    """A passage starting at a word whose machine letters number `letters`
    (or up to two fewer, where a code group would not fit)."""
    while True:
        start = rng.randrange(len(text) - 10)
        while start > 0 and text[start - 1] != " ":
            start -= 1
        out = []
        n = 0
        for ch in text[start:]:
            k = len(expand(ch))
            if n + k > letters:
                break
            out.append(ch)
            n += k
        if n >= letters - 2:
            return "".join(out)


def plugboard(rng, kind):
    letters = [chr(65 + i) for i in range(26)]
    if kind == "none":
        return "".join(letters)
    if kind == "perm":
        rng.shuffle(letters)
        return "".join(letters)
    pairs = int(kind)
    chosen = rng.sample(range(26), 2 * pairs)
    for i in range(pairs):
        a, b = chosen[2 * i], chosen[2 * i + 1]
        letters[a], letters[b] = letters[b], letters[a]
    return "".join(letters)


def run(cmd, data):
    return subprocess.run(cmd, input=data, capture_output=True, text=True)


def timed(cmd, data):
    """Runs cmd on data: wall and CPU seconds of that process alone (so that
    several can run at once), its exit status, standard output and error."""
    with tempfile.TemporaryFile("w+") as stdin, tempfile.TemporaryFile("w+") as out, \
            tempfile.TemporaryFile("w+") as err:
        stdin.write(data)
        stdin.seek(0)
        t0 = time.monotonic()
        process = subprocess.Popen(cmd, stdin=stdin, stdout=out, stderr=err, text=True)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - t0
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return wall, usage.ru_utime + usage.ru_stime, process.returncode, out.read(), err.read()


def random_settings(rng):
    positions = "".join(chr(65 + rng.randrange(26)) for _ in range(3))
    return ["-r", ",".join(rng.sample(ROTORS, 3)), "-p", positions, "-b", plugboard(rng, "perm")]


def letters_of(rng, text, length):
    """`length` machine letters of a passage, as zerbin-cli would encipher them."""
    return expand(passage(rng, text, length + 3))[:length]


def meaningless(args, cli, find, text, rng):
    kinds = ["random", "twice", "random+crib", "cipher+crib", "cipher+crib anywhere"]
    runs = []
    for i in range(args.n):
        length = rng.randint(1, 300)
        kind = kinds[i % len(kinds)]
        clear = ""
        if kind.startswith("random"):
            cipher = "".join(chr(65 + rng.randrange(26)) for _ in range(length))
        else:
            clear = letters_of(rng, text, length)
            cipher = run([cli, "-q"] + random_settings(rng), clear).stdout.strip()
            if kind == "twice":
                cipher = run([cli, "-q"] + random_settings(rng), cipher).stdout.strip()
            cipher = expand(cipher)[:length]
        cmd = [find, "-q", "--threads", str(args.threads), "--time-limit", str(args.time_limit),
               "--seed", str(args.seed + i)]
        if "crib" in kind:
            crib_length = min(args.crib, length)
            crib = letters_of(rng, text, crib_length)
            # A crib from another passage that the message's own passage holds
            # after all: finding it would be right, so another is drawn.
            while crib in clear[:length]:
                crib = letters_of(rng, text, crib_length)
            cmd += ["--crib", crib]
            if "anywhere" not in kind:
                cmd += ["--at", str(rng.randrange(length - crib_length + 1))]
        runs.append((kind, length, cipher, cmd))

    def attempt(r):
        kind, length, cipher, cmd = r
        wall, _, returncode, stdout, stderr = timed(cmd, cipher + "\n")
        if args.verbose:
            print(f"{kind:>20} {length:3}: rc={returncode} {wall:6.2f} s  {stderr.strip()[:120]}",
                  flush=True)
        return wall, returncode, stdout

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        outcomes = list(pool.map(attempt, runs))
    exits = {}
    wrong = []
    for (kind, length, _, cmd), (_, returncode, stdout) in zip(runs, outcomes):
        exits[returncode] = exits.get(returncode, 0) + 1
        if returncode in (0, 4):
            wrong.append((kind, length, " ".join(cmd[8:]), stdout.strip()))
    walls = [o[0] for o in outcomes]
    print(f"\nmode meaningless, {args.n} runs, lengths 1 to 300, {args.threads} threads, "
          f"time limit {args.time_limit:g} s, median wall {statistics.median(walls):.2f} s")
    print("exit statuses: " + ", ".join(f"{k}: {v}" for k, v in sorted(exits.items())))
    print(f"exit 0 or 4 (a wrong answer): {len(wrong)} of {args.n}")
    for w in wrong:
        print("  ", w)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--mode", choices=["known", "unknown", "text", "meaningless"], default="known")
    ap.add_argument("--kinds", default=",".join(KINDS))
    ap.add_argument("--lengths", default="100,150,200,300,400,800")
    ap.add_argument("-n", type=int, default=5, help="messages per cell")
    ap.add_argument("--crib", type=int, default=20, help="crib length in machine letters")
    ap.add_argument("--threads", type=int, default=2)
    ap.add_argument("--jobs", type=int, default=1,
                    help="messages searched at once (each with --threads); 1 for timings as on one machine")
    ap.add_argument("--time-limit", type=float, default=120)
    ap.add_argument("--seed", type=int, default=2026)
    ap.add_argument("--text", default=os.path.join(os.path.dirname(__file__), "data", "heldout.txt"))
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()

    cli = os.path.join(args.build, "cli", "zerbin-cli")
    find = os.path.join(args.build, "cli", "zerbin-find")
    with open(args.text, encoding="utf-8") as f:
        text = typed(f.read())
    rng = random.Random(args.seed)
    if args.mode == "meaningless":
        return meaningless(args, cli, find, text, rng)
    kinds = args.kinds.split(",")
    lengths = [int(x) for x in args.lengths.split(",")]
    # Every message is made first, in the order a run of one job at a time would
    # make them, so --jobs changes only how many run at once, never which.
    runs = []
    for kind in kinds:
        for length in lengths:
            for i in range(args.n):
                clear = passage(rng, text, length)
                rotors = rng.sample(ROTORS, 3)
                positions = "".join(chr(65 + rng.randrange(26)) for _ in range(3))
                board = plugboard(rng, kind)
                settings = ["-r", ",".join(rotors), "-p", positions, "-b", board]
                cipher = run([cli] + settings, clear).stdout
                truth = run([cli] + settings, cipher.rstrip("\n")).stdout
                cmd = [find, "-q", "--threads", str(args.threads), "--time-limit", str(args.time_limit),
                       "--seed", str(args.seed + i)]
                if args.mode != "text":
                    # A crib of about `--crib` machine letters from a random place in the clear text.
                    stream_lengths = [len(expand(ch)) for ch in clear]
                    while True:
                        first = rng.randrange(len(clear))
                        n, last = 0, first
                        while last < len(clear) and n < args.crib:
                            n += stream_lengths[last]
                            last += 1
                        if n >= args.crib:
                            break
                    # Only characters the machine carries: the others never reached it.
                    crib = "".join(ch for ch in clear[first:last] if expand(ch))
                    cmd += ["--crib", crib]
                    if args.mode == "known":
                        cmd += ["--at", str(sum(stream_lengths[:first]))]
                runs.append((kind, length, i, settings, cipher, truth, cmd))

    def attempt(r):
        kind, length, i, settings, cipher, truth, cmd = r
        wall, cpu, returncode, stdout, stderr = timed(cmd, cipher)
        lines = stdout.split("\n")
        right = False
        if returncode in (0, 4) and len(lines) >= 2:
            found = lines[0].split()
            again = run([cli] + found, cipher.rstrip("\n")).stdout
            right = again == truth and lines[1] + "\n" == truth
        success = right and returncode == 0
        if args.verbose:
            label = "ok " if success else "unsure" if right else "FAIL"
            print(f"{kind:>5} {length:4} #{i}: {label} rc={returncode} "
                  f"wall {wall:6.2f} s cpu {cpu:6.2f} s  true {' '.join(settings)}  found {lines[0]}"
                  + ("" if success else f"  [{stderr.strip()[:160]}]  {' '.join(cmd[8:])!r}"),
                  flush=True)
        return success, wall, cpu, returncode, right

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        outcomes = list(pool.map(attempt, runs))
    table = {}
    for kind in kinds:
        for length in lengths:
            cell = [o for r, o in zip(runs, outcomes) if r[0] == kind and r[1] == length]
            table[(kind, length)] = (sum(o[0] for o in cell),
                                     sum(o[3] == 4 and o[4] for o in cell), args.n,
                                     statistics.median(o[1] for o in cell),
                                     statistics.median(o[2] for o in cell))

    print(f"\nmode {args.mode}, {args.n} messages per cell, {args.threads} threads, "
          f"time limit {args.time_limit:g} s; cell: success (+ right but unsure), median wall / median CPU seconds")
    print(f"{'plugboard':>10} | " + " | ".join(f"{length:>25}" for length in lengths))
    for kind in kinds:
        cells = []
        for length in lengths:
            ok, unsure, n, wall, cpu = table[(kind, length)]
            plus = f"+{unsure}" if unsure else ""
            cells.append(f"{ok:>3}{plus:<3}/{n:<3} {wall:6.2f} / {cpu:6.2f}")
        print(f"{kind:>10} | " + " | ".join(f"{c:>25}" for c in cells))
    fours = [o for o in outcomes if o[3] == 4]
    print(f"exit 4 (not sure of every letter): {len(fours)}, "
          f"{sum(o[4] for o in fours)} of them with the right settings printed")
    print(f"exit 0 with a wrong decipherment: {sum(o[3] == 0 and not o[4] for o in outcomes)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
