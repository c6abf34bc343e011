#!/usr/bin/env python3
"""Checksums of a benchmark run's outputs with the clock masked.

    output_sums.py RUNDIR                 print the sums
    output_sums.py RUNDIR EXPECTED_FILE   compare with a saved list (exit 1 on a difference)

The report and the detailed link file carry the start-up clock in their page
headers ("DATE : mm/dd/yy", "TIME : hh:mm:ss"); these are replaced by fixed
text before hashing, so two runs of the same deck give the same sums. The
console output is expected in RUNDIR/console.txt."""
import hashlib
import os
import re
import sys

FILES = ["console.txt", "bench.msg", "bench1.tmp", "bench2.tmp", "bench.out", "bench.lnk", "bench.csv"]
CLOCK = [(re.compile(rb"DATE : [0-9 ]{2}/[0-9 ]{2}/[0-9 ]{2}"), b"DATE : mm/dd/yy"),
         (re.compile(rb"TIME : [0-9 ]{2}:[0-9 ]{2}:[0-9 ]{2}"), b"TIME : hh:mm:ss")]


def masked_sum(path):
    with open(path, "rb") as f:
        data = f.read()
    for pattern, text in CLOCK:
        data = pattern.sub(text, data)
    return hashlib.sha256(data).hexdigest()


def sums(rundir):
    return [f"{masked_sum(os.path.join(rundir, name))}  {name}" for name in FILES]


def main():
    lines = sums(sys.argv[1])
    if len(sys.argv) < 3:
        print("\n".join(lines))
        return 0
    with open(sys.argv[2]) as f:
        expected = f.read().split("\n")
    different = [line.split()[1] for line, want in zip(lines, expected) if line != want]
    for name in different:
        print(f"{sys.argv[1]}: {name} differs from {sys.argv[2]}")
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
