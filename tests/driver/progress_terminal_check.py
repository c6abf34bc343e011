#!/usr/bin/env python3
"""The progress line on a real terminal.

Runs a deck under a pseudo-terminal (util-linux `script`), so that standard
output and standard error are the same terminal, and replays what the
terminal received as a terminal shows it (carriage return, erase to the end of
the line, line feed). The final screen must hold exactly the lines of the same
run with both streams sent to a file (no progress left over, no console or
warning line cut by it), and the terminal must have been shown the progress
line. A run with --quiet on the terminal shows no progress at all.

Usage: progress_terminal_check.py TARNWICK SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

PROGRESS = "tarnwick: pass "


def screen(raw):
    """The lines a terminal shows after receiving `raw`."""
    lines, line, col, i = [], [], 0, 0
    while i < len(raw):
        c = raw[i]
        if raw.startswith("\x1b[K", i):
            del line[col:]
            i += 3
            continue
        if c == "\r":
            col = 0
        elif c == "\n":
            lines.append("".join(line))
            line, col = [], 0
        else:
            if col < len(line):
                line[col] = c
            else:
                line.append(c)
            col += 1
        i += 1
    if line:
        lines.append("".join(line))
    return lines


def run_deck(tarnwick, deck, terminal, *options):
    work = tempfile.mkdtemp(prefix="tarnwick-progress-")
    try:
        for name in os.listdir(deck):
            if os.path.isfile(os.path.join(deck, name)):
                shutil.copy(os.path.join(deck, name), work)
        command = " ".join([tarnwick, *options])
        if terminal:
            done = subprocess.run(["script", "-qec", command, "/dev/null"], cwd=work,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        else:
            done = subprocess.run(command, shell=True, cwd=work, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        return done.returncode, done.stdout.decode("latin-1")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    tarnwick, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    if shutil.which("script") is None:
        print("script (util-linux) is not installed")
        return 77
    failures = []
    # A deck with two passes (link contributions) and a warning at the end.
    deck = os.path.join(source, "tests", "decks", "co_intersection")
    status, plain = run_deck(tarnwick, deck, False)
    tty_status, raw = run_deck(tarnwick, deck, True)
    if status != 0 or tty_status != 0:
        failures.append(f"exit status {status} in a file, {tty_status} on a terminal")
    if PROGRESS in plain:
        failures.append("progress written although standard error is not a terminal")
    if PROGRESS not in raw:
        failures.append("no progress line shown on the terminal")
    shown = screen(raw)
    expected = screen(plain)
    if shown != expected:
        failures.append("final screen differs from the run's lines:\n"
                        + "\n".join(f"  screen: {a!r}\n  lines:  {b!r}" for a, b in zip(shown, expected) if a != b)
                        + f"\n  ({len(shown)} lines on the screen, {len(expected)} expected)")
    _, quiet = run_deck(tarnwick, deck, True, "--quiet")
    if PROGRESS in quiet or "warning:" in quiet:
        failures.append("--quiet on a terminal still shows progress or warnings")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
