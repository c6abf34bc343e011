"""Every pinned deck (each folder of tests/decks with an expect/ folder, but
bad/) and every example deck (each folder of examples/ with a tarnk.ctl),
run by the build machine's tarnwick and by the Windows build under Wine,
each run in a fresh copy of the deck folder with the same fixed
SOURCE_DATE_EPOCH and a summary file. The exit status, standard output and
every file left in the folder must be the same, byte for byte. The Windows
build runs once for each lane set named (TARNWICK_KERNELS), and must say it
uses that set; standard error is shown where a run differs, not compared.

Usage:
  windows_decks.py --source-dir DIR --native PROGRAM --program PROGRAM.exe
                   --wine WINE --kernels SET[,SET...] [--jobs N]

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
RUN_ARGUMENTS = ["--summary", "summary.json"]


def find_decks(source_dir):
    decks = [d for d in sorted((source_dir / "tests" / "decks").iterdir())
             if d.is_dir() and d.name != "bad" and (d / "expect").is_dir()]
    return decks + [d for d in sorted((source_dir / "examples").iterdir()) if (d / "tarnk.ctl").is_file()]


def run_deck(deck, command, kernels, scratch):
    """Runs command in a fresh copy of the deck; returns the status, standard
    output, standard error and the bytes of every file in the folder."""
    folder = Path(tempfile.mkdtemp(dir=scratch, prefix=deck.name + "."))
    shutil.copytree(deck, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("expect"))
    env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
    env.pop("TARNWICK_KERNELS", None)
    if kernels:
        env["TARNWICK_KERNELS"] = kernels
    done = subprocess.run(command + RUN_ARGUMENTS, cwd=folder, env=env, capture_output=True)
    files = {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}
    return done.returncode, done.stdout, done.stderr, files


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
    parser.add_argument("--native", type=Path, required=True)
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--kernels", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    native = [str(args.native.resolve())]
    windows = [args.wine, str(args.program.resolve())]
    kernel_sets = args.kernels.split(",")
    decks = find_decks(args.source_dir)

    failed = False
    for kernels in kernel_sets:
        version = subprocess.run(windows + ["--version"], env=dict(os.environ, TARNWICK_KERNELS=kernels),
                                 capture_output=True, text=True)
        if f"lane kernels: {kernels}" not in version.stdout:
            print(f"{kernels}: the Windows build does not run this set here:\n{version.stdout}{version.stderr}")
            failed = True
    if failed:
        return 1

    with tempfile.TemporaryDirectory(prefix="windows-decks.") as scratch, ThreadPoolExecutor(args.jobs) as pool:
        natives = dict(zip(decks, pool.map(lambda d: run_deck(d, native, None, scratch), decks)))
        jobs = [(deck, kernels) for kernels in kernel_sets for deck in decks]
        runs = pool.map(lambda job: run_deck(job[0], windows, job[1], scratch), jobs)
        for (deck, kernels), run in zip(jobs, runs):
            found = differences(natives[deck], run)
            place = f"{deck.relative_to(args.source_dir)} [{kernels}]"
            if found:
                failed = True
                print(f"DIFFERS {place}: {'; '.join(found)}")
                print("  Linux standard error:\n" + natives[deck][2].decode(errors="replace"))
                print("  Windows standard error:\n" + run[2].decode(errors="replace"))
            else:
                print(f"same    {place}: status {run[0]}, {len(run[3])} files")
    print(f"{len(decks)} decks, {len(kernel_sets)} lane sets: " + ("differences found" if failed else "all the same"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
