#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Does a message come back from zerbin-cli -g 5 and -l exactly?

Enciphers long English (by default the licence texts every Debian system
ships in /usr/share/common-licenses) with random rotors, positions and
plugboards, writes it in five-letter groups, reads it back with -l and
compares the result with the text as the machine carries it: capitals for
letters, the characters that have a code, nothing else. The claim checked:
the round trip is exact whenever zerbin-cli's note names no word that will
read differently, and never exact when it names one.

Samples: each text whole, as shipped and with its line breaks turned into
spaces (a line break does not part words for the machine, so the last word
of a line and the first of the next are one word to it), and each paragraph
of each text. With --old, the grouped output of an older zerbin-cli is read
back too, to show what the change fixed.

    bench/roundtrip_eval.py --cli build/cli/zerbin-cli --runs 5 --seed 1
    bench/roundtrip_eval.py --old /tmp/zerbin-cli-1.5 /usr/share/common-licenses/GPL-3
"""
import argparse
import glob
import os
import random
import subprocess
import sys

ROTORS = ["I", "II", "III", "IV", "V"]
CARRIED = set(" .?'0123456789")
NOTE = "the letters of a code and will read differently when deciphered"


def carried(data):
    """The clear text as an exact round trip gives it back."""
    out = []
    for b in data:
        c = chr(b)
        if "A" <= c <= "Z" or c in CARRIED:
            out.append(c)
        elif "a" <= c <= "z":
            out.append(c.upper())
    return "".join(out) + "\n"


def settings(rng):
    letters = [chr(65 + i) for i in range(26)]
    plug = letters[:]
    rng.shuffle(plug)
    return ["-r", ",".join(rng.sample(ROTORS, 3)), "-p", "".join(rng.choice(letters) for _ in range(3)),
            "-b", "".join(plug)]


def run(cli, args, data):
    r = subprocess.run([cli] + args, input=data, capture_output=True, check=True)
    return r.stdout, r.stderr.decode("utf-8", "replace")


def named_words(err):
    for line in err.splitlines():
        if NOTE in line:
            return int(line.split()[2])
    return 0


class Tally:
    def __init__(self):
        self.samples = self.chars = 0
        self.clean = self.clean_exact = 0
        self.named = self.named_exact = self.words = 0
        self.old_clean_exact = 0

    def row(self, name, old):
        cells = [name, self.samples, self.chars, self.clean, self.clean_exact, self.named,
                 self.named_exact, self.words]
        if old:
            cells.append(self.old_clean_exact)
        return cells


def trial(cli, old, data, rng, tally):
    s = settings(rng)
    sent, err = run(cli, ["-g", "5"] + s, data)
    back, _ = run(cli, ["-q", "-l"] + s, sent)
    expected = carried(data).encode()
    exact = back == expected
    words = named_words(err)
    tally.samples += 1
    tally.chars += len(expected) - 1
    if words:
        tally.named += 1
        tally.named_exact += exact
        tally.words += words
    else:
        tally.clean += 1
        tally.clean_exact += exact
        if old:
            old_sent, _ = run(old, ["-q", "-g", "5"] + s, data)
            tally.old_clean_exact += run(cli, ["-q", "-l"] + s, old_sent)[0] == expected
    return exact == (words == 0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="*")
    ap.add_argument("--cli", default="build/cli/zerbin-cli")
    ap.add_argument("--old", help="an older zerbin-cli whose -g output is read back too")
    ap.add_argument("--runs", type=int, default=5, help="settings per whole text [5]")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    files = a.files or sorted({os.path.realpath(f) for f in glob.glob("/usr/share/common-licenses/*")})
    rng = random.Random(a.seed)
    kinds = {"whole, as shipped": Tally(), "whole, lines joined": Tally(), "paragraphs": Tally()}
    broken = 0
    for f in files:
        with open(f, "rb") as fh:
            data = fh.read()
        for _ in range(a.runs):
            broken += not trial(a.cli, a.old, data, rng, kinds["whole, as shipped"])
            broken += not trial(a.cli, a.old, data.replace(b"\n", b" "), rng, kinds["whole, lines joined"])
        for para in data.split(b"\n\n"):
            if len(carried(para)) > 40:
                broken += not trial(a.cli, a.old, para, rng, kinds["paragraphs"])

    head = ["kind", "samples", "characters", "no word named", "of them exact", "words named",
            "of them exact", "words named in all"]
    if a.old:
        head.append("old -g exact (no word named)")
    rows = [head] + [t.row(k, a.old) for k, t in kinds.items()]
    widths = [max(len(str(r[i])) for r in rows) for i in range(len(head))]
    for r in rows:
        print("  ".join(str(c).rjust(w) if i else str(c).ljust(w) for i, (c, w) in enumerate(zip(r, widths))))
    print(f"{len(files)} texts, {a.runs} settings per whole text, seed {a.seed}; "
          f"samples where exactness and the note disagree: {broken}")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
