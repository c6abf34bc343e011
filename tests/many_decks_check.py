"""Many decks at once, as the user guide tells: three small decks (the
first-road example and two variations of it), one folder each, run with GNU
parallel (`parallel tarnwick -C {} ::: sites/*`) and with the Slurm job-array
script (each task started as Slurm starts it, by its task number), must leave
in every folder the same eight files as a run of that deck alone.

Usage: many_decks_check.py TARNWICK SOURCE_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TARNWICK, SOURCE_DIR = (Path(a).resolve() for a in sys.argv[1:3])
FIRST_ROAD = SOURCE_DIR / "examples" / "first-road"
ARRAY_SCRIPT = SOURCE_DIR / "examples" / "batch" / "tarnwick-array.sbatch"
WRITTEN = ["run.msg", "work1.tmp", "work2.tmp", "report.out", "links.lnk", "hourly.csv"]
# The page headers carry the clock of the run.
CLOCK = re.compile(rb"(DATE : |TIME : )[ 0-9]{2}[/:][ 0-9]{2}[/:][ 0-9]{2}")

# Site name -> replacements in main.inp.
SITES = {
    "a-mill-lane": [],
    "b-more-traffic": [("1 2000.0 40.0", "1 3500.0 40.0")],
    "c-garden-further": [("'North garden' 0.0 40.0 1.8", "'North garden' 0.0 75.0 1.8"),
                         ("1 2000.0 40.0", "1 2000.0 25.0")],
}


def make_sites(parent):
    parent.mkdir()
    for name, edits in SITES.items():
        shutil.copytree(FIRST_ROAD, parent / name)
        inp = parent / name / "main.inp"
        text = inp.read_text()
        for old, new in edits:
            assert old in text, old
            text = text.replace(old, new)
        inp.write_text(text)


def outputs(folder):
    return {name: CLOCK.sub(rb"\1##", (folder / name).read_bytes()) for name in WRITTEN}


class ManyDecks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = Path(cls.tmp.name)
        # tarnwick as the recipes call it: by name, from the PATH.
        cls.env = dict(os.environ, PATH=f"{TARNWICK.parent}{os.pathsep}{os.environ['PATH']}")
        cls.single = {}
        make_sites(cls.root / "single")
        for name in SITES:
            folder = cls.root / "single" / name
            result = subprocess.run([str(TARNWICK)], cwd=folder, capture_output=True)
            assert result.returncode == 0, result.stdout
            cls.single[name] = outputs(folder)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def assert_like_single_runs(self, parent):
        for name in SITES:
            with self.subTest(site=name):
                self.assertEqual(outputs(parent / name), self.single[name])

    def test_the_variations_give_different_results(self):
        reports = {self.single[name]["hourly.csv"] for name in SITES}
        self.assertEqual(len(reports), len(SITES))

    def test_gnu_parallel_recipe(self):
        version = subprocess.run(["parallel", "--version"], capture_output=True, text=True, env=self.env) \
            if shutil.which("parallel") else None
        self.assertTrue(version and "GNU parallel" in version.stdout,
                        "GNU parallel is not installed: `make test-deps` installs it (Debian package parallel)")
        make_sites(self.root / "sites")
        result = subprocess.run("parallel tarnwick -C {} ::: sites/*", shell=True, cwd=self.root, env=self.env,
                                capture_output=True, text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.count("Program terminated normally"), len(SITES))
        self.assert_like_single_runs(self.root / "sites")

    def test_slurm_array_script(self):
        make_sites(self.root / "cluster")
        for task in range(len(SITES)):
            env = dict(self.env, SLURM_ARRAY_TASK_ID=str(task), SITES="cluster")
            result = subprocess.run(["bash", str(ARRAY_SCRIPT)], cwd=self.root, env=env, capture_output=True,
                                    text=True)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn(f"task {task}: cluster/{sorted(SITES)[task]}", result.stdout)
        self.assert_like_single_runs(self.root / "cluster")
        env = dict(self.env, SLURM_ARRAY_TASK_ID=str(len(SITES)), SITES="cluster")
        beyond = subprocess.run(["bash", str(ARRAY_SCRIPT)], cwd=self.root, env=env, capture_output=True, text=True)
        self.assertEqual(beyond.returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
