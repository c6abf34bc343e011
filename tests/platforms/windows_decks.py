"""Every pinned deck (each folder of tests/decks with an expect/ folder, but
bad/) and every example deck (each folder of examples/ with a tarnk.ctl),
run by the build machine's tarnwick and by the Windows build under Wine,
each run in a fresh copy of the deck folder with the same fixed
SOURCE_DATE_EPOCH and a summary file; with --companions, tarnwick-map and
tarnwick-compare follow in the same folder, and tarnwick-met writes the met
data file of examples/met-station. The exit status and standard output of
each program and every file left in the folder must be the same, byte for
byte. The Windows
build runs once for each lane set named (TARNWICK_KERNELS) that this
processor runs (the others are named and left out), and must say it uses
that set; standard error is shown where a run differs, not compared.

Usage:
  windows_decks.py --source-dir DIR --native-dir DIR --windows-dir DIR
                   --wine WINE --kernels SET[,SET...] [--companions] [--jobs N]

The programs are DIR/tarnwick (and its companions) and DIR/tarnwick.exe.

Exit status 0 when every run gives the native run's bytes, 1 otherwise.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SOURCE_DATE_EPOCH = "1719792000"  # 1 July 2024 00:00 UTC in every page header
DECK_STEPS = [("tarnwick", ["--summary", "summary.json"])]
COMPANION_STEPS = [("tarnwick-map", []), ("tarnwick-compare", ["--csv", "compare.csv", "summary.json", "summary.json"])]
MET_STEPS = [("tarnwick-met", ["-s", "station.txt", "-o", "station.met", "observations.csv"])]


def find_decks(source_dir):
    decks = [d for d in sorted((source_dir / "tests" / "decks").iterdir())
             if d.is_dir() and d.name != "bad" and (d / "expect").is_dir()]
    return decks + [d for d in sorted((source_dir / "examples").iterdir()) if (d / "tarnk.ctl").is_file()]


def wine_name(folder):
    """The folder as a program under Wine names it (Wine's drive Z: is /)."""
    return "Z:" + str(folder).replace("/", "\\") + "\\"


def run_steps(deck, steps, program, kernels, scratch, folder_name=lambda folder: f"{folder}/"):
    """Runs each step's program (program(name) is its command) in turn in a
    fresh copy of the deck; returns the statuses, standard outputs and
    standard errors of the steps and the bytes of every file in the folder.
    The copy's own name (tarnwick-map names the picture it wrote) is
    FOLDER/ in standard output, as the name of each copy differs."""
    folder = Path(tempfile.mkdtemp(dir=scratch, prefix=deck.name + "."))
    shutil.copytree(deck, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("expect"))
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
    env.pop("TARNWICK_KERNELS", None)
    if kernels:
        env["TARNWICK_KERNELS"] = kernels
    statuses, out, err = [], b"", b""
    for name, arguments in steps:
        done = subprocess.run(program(name) + arguments, cwd=folder, env=env, capture_output=True)
        statuses.append(done.returncode)
        out += f"--- {name}\n".encode() + done.stdout.replace(folder_name(folder).encode(), b"FOLDER/")
        err += f"--- {name}\n".encode() + done.stderr
    files = {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}
    return statuses, out, err, files


def uses_kernels(command, kernels):
    version = subprocess.run(command + ["--version"], env=dict(os.environ, TARNWICK_KERNELS=kernels),
                             capture_output=True, text=True)
    if "no lane kernels are named" in version.stderr:
        sys.exit(f"windows_decks.py: {version.stderr.strip()}")
    return version.returncode == 0 and f"lane kernels: {kernels}\n" in version.stdout


def differences(native, other):
    status, out, _, files = native
    other_status, other_out, _, other_files = other
    found = []
    if status != other_status:
        found.append(f"status {other_status}, not {status}")
    if out != other_out:
        found.append("standard output")
    for name in sorted(set(files) | set(other_files)):
        if name not in other_files or name not in files:
            found.append(f"{name} written by one run only")
        elif files[name] != other_files[name]:
            first = next(i for i, (a, b) in enumerate(zip(files[name] + b"\0", other_files[name] + b"\1")) if a != b)
            found.append(f"{name} (first difference at byte {first})")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", type=Path, required=True)
    parser.add_argument("--native-dir", type=Path, required=True)
    parser.add_argument("--windows-dir", type=Path, required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--kernels", required=True)
    parser.add_argument("--companions", action="store_true")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    native_program = lambda name: [str(args.native_dir.resolve() / name)]
    windows_program = lambda name: [args.wine, str(args.windows_dir.resolve() / (name + ".exe"))]
    native, windows = native_program("tarnwick"), windows_program("tarnwick")
    steps = DECK_STEPS + (COMPANION_STEPS if args.companions else [])
    jobs = [(deck, steps) for deck in find_decks(args.source_dir)]
    if args.companions:
        jobs.append((args.source_dir / "examples" / "met-station", MET_STEPS))

    failed = False
    kernel_sets = []
    for kernels in args.kernels.split(","):
        if not uses_kernels(native, kernels):
            print(f"{kernels}: not run, this processor lacks the set")
        elif uses_kernels(windows, kernels):
            kernel_sets.append(kernels)
        else:
            print(f"{kernels}: the Linux build runs this set here and the Windows build does not")
            failed = True
    if failed or not kernel_sets:
        return 1

    with tempfile.TemporaryDirectory(prefix="windows-decks.") as scratch, ThreadPoolExecutor(args.jobs) as pool:
        natives = list(pool.map(lambda job: run_steps(*job, native_program, None, scratch), jobs))
        windows_runs = [(kernels, j) for kernels in kernel_sets for j in range(len(jobs))]
        runs = pool.map(lambda run: run_steps(*jobs[run[1]], windows_program, run[0], scratch, wine_name),
                        windows_runs)
        for (kernels, j), run in zip(windows_runs, runs):
            deck = jobs[j][0]
            found = differences(natives[j], run)
            place = f"{deck.relative_to(args.source_dir)} [{kernels}]"
            if found:
                failed = True
                print(f"DIFFERS {place}: {'; '.join(found)}")
                print("  Linux standard error:\n" + natives[j][2].decode(errors="replace"))
                print("  Windows standard error:\n" + run[2].decode(errors="replace"))
            else:
                print(f"same    {place}: status {run[0]}, {len(run[3])} files")
    print(f"{len(jobs)} folders, {len(kernel_sets)} lane sets: " + ("differences found" if failed else "all the same"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
