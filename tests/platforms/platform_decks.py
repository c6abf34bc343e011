"""The same decks, the same bytes on another platform: every pinned deck under
tests/decks (each folder with an expect/ folder, but bad/) and every example
deck under examples/ (each folder with a tarnk.ctl) is run by the build
machine's own programs and by another build of them through a runner (an
emulator such as qemu-aarch64, or Wine), each in a fresh copy of the deck
folder with the same fixed SOURCE_DATE_EPOCH, and the exit status, standard
output and every file left in the folder are compared byte for byte.
tarnwick writes the summary file too (--summary summary.json); with
--companions, tarnwick-map and tarnwick-compare follow it in the same folder,
and tarnwick-met writes the met data file of examples/met-station. Standard
error, the programs' voice, is shown where a run differs but not compared.

Usage:
  platform_decks.py --source-dir DIR --native-dir DIR --other-dir DIR
                    [--suffix .exe] [--wine-paths] [--companions] [--jobs N]
                    --run SET=RUNNER [--run SET=RUNNER ...]

The native programs are DIR/tarnwick and its companions, run directly with
the lane set they choose themselves; the other build's are in --other-dir,
their names ending in --suffix. The other build runs once for every --run:
SET is the lane set it is forced to (TARNWICK_KERNELS=SET), or "own" for the
set it chooses itself, and RUNNER the command line put before each program
(split as a shell splits it; empty to run the program directly). Before a
set's runs, tarnwick --version through the runner must name that set; a set
that this machine's own build knows but this processor lacks is named and
left out. --wine-paths: the other build names folders as Wine shows them
(Z:\\...). The environment is passed on (WINEDEBUG=-all, WINEPREFIX and the
like reach the runner).

A run that differs is run once more and both outcomes are told; the check
fails when the second run differs too. Once only is reported, not failed:
under Wine on a busy machine tarnwick-compare was once seen to end early,
its cause not found, and not seen again in many runs.

Exit status: 0 when every run gives the native run's bytes (at the first or
the second try), 1 otherwise, 2 for a usage error.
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
DECK_STEPS = [("tarnwick", ["--summary", "summary.json"])]
COMPANION_STEPS = [("tarnwick-map", []), ("tarnwick-compare", ["--csv", "compare.csv", "summary.json", "summary.json"])]
MET_STEPS = [("tarnwick-met", ["-s", "station.txt", "-o", "station.met", "observations.csv"])]


def find_decks(source_dir):
    decks = [d for d in sorted((source_dir / "tests" / "decks").iterdir())
             if d.is_dir() and d.name != "bad" and (d / "expect").is_dir()]
    return decks + [d for d in sorted((source_dir / "examples").iterdir()) if (d / "tarnk.ctl").is_file()]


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


def wine_name(folder):
    """The folder as a program under Wine names it (Wine's drive Z: is /)."""
    return "Z:" + str(folder).replace("/", "\\") + "\\"


def run_steps(deck, steps, program, kernels, scratch, folder_name):
    """Runs each step's program (program(name) is its command line) in turn in
    a fresh copy of deck; returns the statuses, standard outputs and standard
    errors of the steps and the bytes of every file left in the folder, by
    relative name. The copy's own name (tarnwick-map names the picture it
    wrote) is FOLDER/ in standard output, as each copy's name differs."""
    folder = Path(tempfile.mkdtemp(dir=scratch, prefix=deck.name + "."))
    shutil.copytree(deck, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("expect"))
    statuses, out, err = [], b"", b""
    for name, arguments in steps:
        done = subprocess.run(program(name) + arguments, cwd=folder, env=environment(kernels),
                              stdin=subprocess.DEVNULL, capture_output=True)
        statuses.append(done.returncode)
        out += f"--- {name}\n".encode() + done.stdout.replace(folder_name(folder).encode(), b"FOLDER/")
        err += f"--- {name}\n".encode() + done.stderr
    files = {p.relative_to(folder).as_posix(): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}
    shutil.rmtree(folder)
    return statuses, out, err, files


def first_difference(name, expected, actual):
    """The first differing lines of two texts, in a unified diff's words."""
    lines = difflib.unified_diff(expected.decode("latin-1").splitlines(), actual.decode("latin-1").splitlines(),
                                 f"native/{name}", f"other/{name}", n=0, lineterm="")
    return "\n".join(list(lines)[:5])


def differences(native, other):
    """What the other run changed against the native one, a line or a diff each."""
    (status0, out0, err0, files0), (status1, out1, err1, files1) = native, other
    found = []
    if status0 != status1:
        found.append(f"exit statuses {status1}, native {status0}; standard error:\n{err1.decode('latin-1')}"
                     f"native standard error:\n{err0.decode('latin-1')}")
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
    """The lane set tarnwick names in --version's second line, or its complaint."""
    done = subprocess.run(command + ["--version"], env=environment(kernels), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True)
    lines = done.stdout.splitlines()
    if done.returncode != 0 or len(lines) < 2 or not lines[1].startswith("lane kernels: "):
        return None, (done.stdout + done.stderr).strip()
    return lines[1].removeprefix("lane kernels: "), ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source-dir", type=Path, required=True)
    parser.add_argument("--native-dir", type=Path, required=True)
    parser.add_argument("--other-dir", type=Path, required=True)
    parser.add_argument("--suffix", default="")
    parser.add_argument("--wine-paths", action="store_true")
    parser.add_argument("--companions", action="store_true")
    parser.add_argument("--run", type=parse_run, action="append", required=True, metavar="SET=RUNNER")
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()

    source = args.source_dir.resolve()
    steps = DECK_STEPS + (COMPANION_STEPS if args.companions else [])
    jobs = [(deck, steps) for deck in find_decks(source)]
    if args.companions:
        jobs.append((source / "examples" / "met-station", MET_STEPS))
    native_program = lambda name: [str(args.native_dir.resolve() / name)]
    native_folder = lambda folder: f"{folder}/"
    other_folder = wine_name if args.wine_paths else native_folder

    failed = False
    sets_run = 0
    with tempfile.TemporaryDirectory(prefix="platform-decks.") as scratch, ThreadPoolExecutor(args.jobs) as pool:
        natives = list(pool.map(lambda job: run_steps(*job, native_program, "own", scratch, native_folder), jobs))
        for kernels, runner in args.run:
            other_program = lambda name, runner=runner: runner + [str(args.other_dir.resolve() / (name + args.suffix))]
            label = f"{kernels} ({shlex.join(runner)})" if runner else kernels
            lanes, why = chosen_set(other_program("tarnwick"), kernels)
            if lanes is None or (kernels != "own" and lanes != kernels):
                _, native_why = chosen_set(native_program("tarnwick"), kernels)
                if lanes is None and "cannot run" in why and "cannot run" in native_why:
                    print(f"{label}: not run, this processor lacks the set")
                    continue
                print(f"{label}: the program does not run this lane set: {why or lanes}")
                failed = True
                continue
            sets_run += 1
            runs = pool.map(lambda job: run_steps(*job, other_program, kernels, scratch, other_folder), jobs)
            for job, native, other in zip(jobs, natives, runs):
                found = differences(native, other)
                verdict = "DIFFERS" if found else "same bytes"
                if found:  # a run that differs once is run again, and both are told
                    again = differences(native, run_steps(*job, other_program, kernels, scratch, other_folder))
                    verdict = "DIFFERS twice" if again else "same bytes on a second run; the first DIFFERED"
                    failed = failed or bool(again)
                print(f"{label}, lane kernels {lanes}: {job[0].relative_to(source)}: {verdict}")
                for line in found:
                    print("    " + line.replace("\n", "\n    "))
    print(f"{len(jobs)} folders, {sets_run} lane sets run: {'some records differ' if failed else 'every record the same'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
