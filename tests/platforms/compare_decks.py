"""The same decks, the same bytes on another platform: every pinned deck under
tests/decks (each folder with an expect/ folder, but bad/) and every example
deck under examples/ (each folder with a tarnk.ctl) is run by the build
machine's own tarnwick and by another build of it through a runner (an
emulator such as qemu-aarch64, or wine64), each run in a fresh copy of the
deck folder with the same fixed SOURCE_DATE_EPOCH, and the exit status,
standard output and every file left in the folder are compared byte for
byte. Standard error, the program's voice, is shown where a run differs but
not compared.

Usage:
  compare_decks.py --source-dir DIR --native PROGRAM --program PROGRAM
                   --run SET=RUNNER [--run SET=RUNNER ...] [--jobs N]

--native is the build machine's tarnwick, run directly with the lane set it
chooses itself. --program is the other build, run once for every --run: SET
is the lane set it is forced to (TARNWICK_KERNELS=SET), or "own" for the
set it chooses itself, and RUNNER the command line put before the program
(split as a shell splits it; empty to run the program directly). Before a
set's runs, `--version` through the runner must name that set. Every run
also writes the summary file (--summary summary.json). The environment is
passed on (WINEDEBUG=-all, QEMU_LD_PREFIX and the like reach the runner).

Exit status: 0 when every run gives the native run's bytes, 1 otherwise, 2
for a usage error.
"""

import argparse
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# 1 July 2024 00:00:00 UTC, the clock reading of every run's page headers.
SOURCE_DATE_EPOCH = "1719792000"
RUN_ARGUMENTS = ["--summary", "summary.json"]


def find_decks(source_dir):
    decks = [d for d in sorted((source_dir / "tests" / "decks").iterdir())
             if d.is_dir() and d.name != "bad" and (d / "expect").is_dir()]
    decks += [d for d in sorted((source_dir / "examples").iterdir()) if (d / "tarnk.ctl").is_file()]
    return decks


def parse_run(text):
    kernels, sep, runner = text.partition("=")
    if not sep or not kernels:
        raise argparse.ArgumentTypeError(f"'{text}' is not SET=RUNNER")
    return kernels, shlex.split(runner)


def environment(kernels):
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
    env.pop("TARNWICK_KERNELS", None)
    if kernels != "own":
        env["TARNWICK_KERNELS"] = kernels
    return env


def run_deck(command, kernels, deck, scratch):
    """Runs command in a fresh copy of deck; returns status, output, stderr
    and the bytes of every file left in the folder, by relative name."""
    folder = Path(tempfile.mkdtemp(dir=scratch))
    shutil.copytree(deck, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("expect"))
    done = subprocess.run(command + RUN_ARGUMENTS, cwd=folder, env=environment(kernels),
                          stdin=subprocess.DEVNULL, capture_output=True)
    files = {p.relative_to(folder).as_posix(): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}
    shutil.rmtree(folder)
    return done.returncode, done.stdout, done.stderr, files


def first_difference(name, expected, actual):
    """The first differing line of two texts, in a unified diff's words."""
    lines = difflib.unified_diff(expected.decode("latin-1").splitlines(), actual.decode("latin-1").splitlines(),
                                 f"native/{name}", f"other/{name}", n=0, lineterm="")
    return "\n".join(list(lines)[:5])


def differences(native, other):
    """What other's run changed against native's, one line or diff each."""
    (status0, out0, _, files0), (status1, out1, err1, files1) = native, other
    found = []
    if status0 != status1:
        found.append(f"exit status {status1}, native {status0}; its standard error:\n{err1.decode('latin-1')}")
    if out0 != out1:
        found.append("standard output differs\n" + first_difference("stdout", out0, out1))
    for name in sorted(files0.keys() | files1.keys()):
        if name not in files1:
            found.append(f"{name} is not written")
        elif name not in files0:
            found.append(f"{name} is written, but not by the native run")
        elif files0[name] != files1[name]:
            found.append(f"{name} differs\n" + first_difference(name, files0[name], files1[name]))
    return found


def chosen_set(command, kernels):
    """The lane set the program names in --version's second line, or its complaint."""
    done = subprocess.run(command + ["--version"], env=environment(kernels), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True)
    lines = done.stdout.splitlines()
    if done.returncode != 0 or len(lines) < 2 or not lines[1].startswith("lane kernels: "):
        return None, (done.stdout + done.stderr).strip()
    return lines[1].removeprefix("lane kernels: "), ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source-dir", type=Path, required=True)
    parser.add_argument("--native", type=Path, required=True)
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--run", type=parse_run, action="append", required=True, metavar="SET=RUNNER")
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()

    decks = find_decks(args.source_dir.resolve())
    failed = False
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(args.jobs) as pool:
        native_command = [str(args.native.resolve())]
        native = dict(zip(decks, pool.map(lambda d: run_deck(native_command, "own", d, scratch), decks)))
        for kernels, runner in args.run:
            command = runner + [str(args.program.resolve())]
            lanes, why = chosen_set(command, kernels)
            label = f"{kernels} ({shlex.join(runner)})" if runner else kernels
            if lanes is None or (kernels != "own" and lanes != kernels):
                print(f"{label}: the program does not run this lane set: {why or lanes}")
                failed = True
                continue
            runs = pool.map(lambda d: run_deck(command, kernels, d, scratch), decks)
            for deck, other in zip(decks, runs):
                found = differences(native[deck], other)
                where = deck.relative_to(args.source_dir.resolve())
                print(f"{label}, lane kernels {lanes}: {where}: {'DIFFERS' if found else 'same bytes'}")
                for line in found:
                    print("    " + line.replace("\n", "\n    "))
                failed = failed or bool(found)
    print(f"{len(decks)} decks, {len(args.run)} lane sets: {'some records differ' if failed else 'every record the same'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
