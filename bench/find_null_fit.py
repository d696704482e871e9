#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Smooths zerbin_find_null's measurements into search/pass_mark.cpp's table.

The Gumbel location of the block maxima is fitted as a quadratic in the
logarithm of the length, its scale as a power of the length (least squares),
so that the pass mark follows the length rather than the noise of a few
dozen blocks per length; where a measurement lies above the fit, the
measurement stands (the table errs towards a higher pass mark). Prints the
table's rows.

    build/bench/zerbin_find_null bench/data/heldout.txt 400 > null.txt
    bench/find_null_fit.py null.txt
"""
import math
import sys


def lstsq(xs, ys, degree):
    # Normal equations; small and well conditioned for these degrees.
    n = degree + 1
    a = [[sum(x ** (i + j) for x in xs) for j in range(n)] for i in range(n)]
    b = [sum(y * x ** i for x, y in zip(xs, ys)) for i in range(n)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p], b[c], b[p] = a[p], a[c], b[p], b[c]
        for r in range(n):
            if r != c:
                f = a[r][c] / a[c][c]
                a[r] = [u - f * v for u, v in zip(a[r], a[c])]
                b[r] -= f * b[c]
    return [b[i] / a[i][i] for i in range(n)]


def main():
    rows = []
    for path in sys.argv[1:]:
        rows += [line.split() for line in open(path) if line[:1].isdigit()]
    rows.sort(key=lambda r: int(r[0]))
    used = [r for r in rows if int(r[0]) >= 8]
    xs = [math.log(int(r[0])) for r in used]
    mu = lstsq(xs, [float(r[4]) for r in used], 2)
    beta = lstsq(xs, [math.log(float(r[5])) for r in used], 1)
    for r in rows:
        x = math.log(int(r[0]))
        m = max(float(r[4]), mu[0] + mu[1] * x + mu[2] * x * x)
        s = max(float(r[5]), math.exp(beta[0] + beta[1] * x))
        print(f"    Fit{{{r[0]}, {m:.4f}, {s:.4f}, {float(r[8]):.4f}, {float(r[9]):.4f}}},"
              f"  // measured {float(r[4]):.4f} {float(r[5]):.4f}")


if __name__ == "__main__":
    main()
