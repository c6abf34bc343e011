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
        expected = [line for line in f.read().split("\n") if line]
    problems = compare(lines, expected)
    for problem in problems:
        print(f"{sys.argv[1]}: {problem} ({sys.argv[2]})")
    return 1 if problems else 0


def compare(lines, expected):
    """What differs between the sums of a run and the saved list, file by file;
    a file missing from either list is a difference too."""
    have = {name: digest for digest, name in (line.split() for line in lines)}
    want = {}
    for line in expected:
        parts = line.split()
        if len(parts) != 2:
            return [f"malformed line in the saved list: {line!r}"]
        want[parts[1]] = parts[0]
    problems = [f"{name} is not in the saved list" for name in have if name not in want]
    problems += [f"{name} of the saved list is not an output of the run" for name in want if name not in have]
    problems += [f"{name} differs" for name in have if name in want and have[name] != want[name]]
    return problems


if __name__ == "__main__":
    sys.exit(main())
