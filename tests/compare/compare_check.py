"""tarnwick-compare on real runs.

The fixture two_roads/ is a site with two roads along the x axis, a west one
(link 1) and an east one (link 2), under one fixed wind toward the north, with
receptors north of each road, one south of the west road and one far north.
Runs of it, and of variants made by editing it, are compared: a run with
itself, a run whose traffic on link 1 is doubled (only the receptor downwind
of link 1 changes, and every value is checked against the two summaries),
every refusal word for word and the two warnings. tarnwick-map draws the
same runs by a statistic of the summary (--show, --limit) and the change
between them (--compare). The user guide's build / no-build walk-through is
run as written and its printed lines compared with the real ones.

Usage: compare_check.py TARNWICK TARNWICK_COMPARE TARNWICK_MAP SOURCE_DIR
"""

import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import re  # noqa: E402

TARNWICK, COMPARE, MAP, SOURCE_DIR = (Path(a).resolve() for a in sys.argv[1:5])
FIXTURE = SOURCE_DIR / "tests" / "compare" / "two_roads"
ENV = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")


class Runs(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.base = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def make_run(self, name, edits=(), met_edits=(), summary=True):
        folder = self.base / name
        shutil.copytree(FIXTURE, folder)
        for path, edit_list in (("main.inp", edits), ("road.met", met_edits)):
            text = (folder / path).read_text()
            for old, new in edit_list:
                self.assertIn(old, text)
                text = text.replace(old, new, 1)
            (folder / path).write_text(text)
        args = [str(TARNWICK), "-C", str(folder), "--quiet"] + (["--summary", "run.json"] if summary else [])
        result = subprocess.run(args, capture_output=True, text=True, env=ENV)
        self.assertEqual(result.returncode, 0, result.stdout)
        return folder

    def compare(self, *args):
        return subprocess.run([str(COMPARE), *args], cwd=self.base, capture_output=True, text=True)

    def summary(self, name):
        return json.loads((self.base / name / "run.json").read_text())


class Comparisons(Runs):
    def test_a_run_with_itself_changes_nothing(self):
        self.make_run("no-build")
        result = self.compare("no-build", "no-build", "--json", "same.json")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        values = json.loads((self.base / "same.json").read_text())["values"]
        self.assertEqual(len(values), 4 * 8)
        for v in values:
            self.assertEqual((v["a"], v["difference"]), (v["b"], 0))
            self.assertEqual(v["percentChange"], None if v["a"] == 0 else 0)
        table = result.stdout.splitlines()[5:]
        self.assertEqual(len(table), 32)
        self.assertTrue(all(line.split()[-2:] in (["0.00", "+0.0%"], ["0.00", "n/a"]) for line in table))

    def test_doubled_traffic_on_one_link_changes_only_the_receptor_downwind(self):
        self.make_run("no-build")
        self.make_run("build", edits=[("\n1 2000.0 40.0", "\n1 4000.0 40.0")])
        result = self.compare("no-build", "build", "--csv", "diff.csv", "--json", "diff.json")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        a, b = self.summary("no-build"), self.summary("build")
        values = json.loads((self.base / "diff.json").read_text())["values"]
        with open(self.base / "diff.csv", newline="") as f:
            lines = list(csv.DictReader(f))
        self.assertEqual(len(values), len(a["statistics"]))
        self.assertEqual(len(lines), len(values))
        rows_a = {(r["receptor"], r["statistic"]): r for r in a["statistics"]}
        rows_b = {(r["receptor"], r["statistic"]): r for r in b["statistics"]}
        for v, line in zip(values, lines):
            key = (v["receptor"], v["statistic"])
            self.assertEqual((v["a"], v["b"]), (rows_a[key]["value"], rows_b[key]["value"]))
            self.assertAlmostEqual(v["difference"], v["b"] - v["a"], places=6)
            self.assertEqual((int(line["receptor"]), line["statistic"], float(line["a"]), float(line["b"])),
                             (v["receptor"], v["statistic"], v["a"], v["b"]))
            if v["receptor"] == 1:  # north of the west road, downwind of link 1
                self.assertGreater(v["difference"], 0, key)
                self.assertAlmostEqual(v["percentChange"], 100 * (v["b"] - v["a"]) / v["a"], places=2)
                self.assertEqual(line["percent_change"], "%.3f" % v["percentChange"])
            else:
                self.assertEqual(v["difference"], 0, key)
        # The largest increase first: receptor 1's values lead.
        self.assertEqual([v["receptor"] for v in values[:8]], [1] * 8)
        self.assertEqual([v["difference"] for v in values], sorted((v["difference"] for v in values), reverse=True))
        first = result.stdout.splitlines()[5]
        top = values[0]
        self.assertEqual(first.split()[-4:], [rows_a[(1, top["statistic"])]["printed"],
                                              rows_b[(1, top["statistic"])]["printed"],
                                              "%.2f" % top["difference"], "%+.1f%%" % top["percentChange"]])
        # Receptors 3 and 4 see nothing in either run.
        self.assertIn("n/a", [line.split()[-1] for line in result.stdout.splitlines()[5:] if line.split()[0] == "3"])

    def test_refusals_word_for_word(self):
        self.make_run("no-build")
        cases = [
            ("no-summary", dict(summary=False),
             "tarnwick-compare: no-summary holds no run summary: run tarnwick there with --summary FILE.json"),
            ("fewer", dict(edits=[(" 4 1.0 0\n", " 3 1.0 0\n"), ("'Far north' 0.0 400.0 1.8\n", "")]),
             "tarnwick-compare: cannot compare no-build and fewer: the runs have different numbers of receptors: "
             "4 in A, 3 in B"),
            ("moved", dict(edits=[("east road' 300.0 20.0", "east road' 300.0 25.0")]),
             "tarnwick-compare: cannot compare no-build and moved: receptor 2 is at (300.00, 20.00) m in A and at "
             "(300.00, 25.00) m in B"),
            ("pm", dict(edits=[("\n1 C\n", "\n1 P\n")]),
             "tarnwick-compare: cannot compare no-build and pm: the runs are of different pollutants: CO in A, "
             "PM in B"),
        ]
        for name, options, message in cases:
            self.make_run(name, **options)
            result = self.compare("no-build", name)
            self.assertEqual((result.returncode, result.stdout), (1, ""), name)
            self.assertEqual(result.stderr, message + "\n", name)
        two = self.make_run("two-summaries")
        shutil.copy(two / "run.json", two / "earlier.json")
        result = self.compare("no-build", "two-summaries")
        self.assertEqual((result.returncode, result.stderr),
                         (1, "tarnwick-compare: two-summaries holds more than one run summary (earlier.json, run.json)\n"))
        # A summary named by its file is read, whatever else the folder holds.
        self.assertEqual(self.compare("no-build", "two-summaries/run.json").returncode, 0)
        result = self.compare("no-build")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines()[0], "tarnwick-compare: two runs to compare are needed, A and B")

    def test_warnings_for_another_period_or_met_file(self):
        self.make_run("no-build")
        self.make_run("one-day", edits=[("6 2 25  6 3 25", "6 2 25  6 2 25")])
        self.make_run("warmer", met_edits=[(" 295.0 4", " 296.0 4")])
        result = self.compare("no-build", "one-day")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "tarnwick-compare: warning: the run periods differ: 2025-06-02 to 2025-06-03 "
                                        "in A, 2025-06-02 to 2025-06-02 in B\n")
        a, b = self.summary("no-build")["metSha256"], self.summary("warmer")["metSha256"]
        result = self.compare("no-build", "warmer")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, f"tarnwick-compare: warning: the met data files differ: SHA-256 {a[:12]}... "
                                        f"in A, {b[:12]}... in B\n")


class Maps(Runs):
    def map(self, *args):
        return subprocess.run([str(MAP), "-C", str(self.base), *args], capture_output=True, text=True)

    @staticmethod
    def labels(svg):
        """Receptor name -> the value printed beside it."""
        return dict(re.findall(r'<text class="receptor-label"[^>]*>([^<]*?)  <tspan class="value"[^>]*>([^<]*)<', svg))

    def test_a_statistic_with_a_limit(self):
        self.make_run("no-build")
        result = self.map("--show", "1h-1", "--limit", "0.3")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "tarnwick-map: no tarnk.ctl in " + str(self.base) +
                         " (run tarnwick-map in the working directory of a finished run)\n")
        result = subprocess.run([str(MAP), "-C", str(self.base / "no-build"), "--show", "1h-1", "--limit", "0.3"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        svg = (self.base / "no-build" / "tarnwick-map.svg").read_text()
        rows = {(r["receptor"], r["statistic"]): r for r in self.summary("no-build")["statistics"]}
        names = ["North of the west road", "North of the east road", "South of the west road", "Far north"]
        self.assertEqual(self.labels(svg), {n: rows[(i, "1h-1")]["printed"] for i, n in enumerate(names, start=1)})
        above = sum(1 for i in range(1, 5) if rows[(i, "1h-1")]["value"] > 0.3)
        self.assertEqual(svg.count('class="over-limit"'), above)
        self.assertIn(f"ringed: {above} receptors above it", svg)
        self.assertIn(">1h-1: highest 1-hour value at each receptor (ppm)</text>", svg)

    def test_refusals_of_the_statistic(self):
        self.make_run("no-summary", summary=False)
        result = subprocess.run([str(MAP), "-C", str(self.base / "no-summary"), "--show", "1h-1"],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stderr),
                         (1, f"tarnwick-map: {self.base / 'no-summary'} holds no run summary: run tarnwick there with "
                             "--summary FILE.json\n"))
        self.make_run("with-summary")
        result = subprocess.run([str(MAP), "-C", str(self.base / "with-summary"), "--show", "24h-1"],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stderr),
                         (1, "tarnwick-map: no statistic '24h-1' in a CO run; its statistics are max-hour, 8h-1, "
                             "8h-2, 1h-1, 1h-2, 1h-3, 1h-4, 1h-5\n"))

    def test_the_change_between_two_runs(self):
        self.make_run("no-build")
        self.make_run("build", edits=[("\n1 2000.0 40.0", "\n1 4000.0 40.0")])
        result = self.map("--compare", "no-build", "build", "--show", "8h-1")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        svg = (self.base / "tarnwick-map-compare.svg").read_text()
        a, b = self.summary("no-build"), self.summary("build")
        change = next(r["value"] for r in b["statistics"] if (r["receptor"], r["statistic"]) == (1, "8h-1")) - next(
            r["value"] for r in a["statistics"] if (r["receptor"], r["statistic"]) == (1, "8h-1"))
        self.assertEqual(self.labels(svg), {"North of the west road": "%+.2f" % change,
                                            "North of the east road": "+0.00", "South of the west road": "+0.00",
                                            "Far north": "+0.00"})
        self.assertIn(">Change B - A in 8h-1, highest non-overlapping 8-hour average</text>", svg)
        # The scale is centred on zero: its two ends are as far from it.
        ticks = [float(t) for t in re.findall(r'text-anchor="middle">(-?[\d.]+)</text>', svg.split('class="legend"')[1]
                                              .split("</g>")[0])]
        self.assertEqual(ticks[0], -ticks[-1])
        self.make_run("moved", edits=[("east road' 300.0 20.0", "east road' 300.0 25.0")])
        result = self.map("--compare", "no-build", "moved")
        self.assertEqual((result.returncode, result.stderr),
                         (1, "tarnwick-map: cannot compare no-build and moved: receptor 2 is at (300.00, 20.00) m in A "
                             "and at (300.00, 25.00) m in B\n"))


class GuideWalkThrough(unittest.TestCase):
    """The user guide's build / no-build walk-through, run as it is written."""

    def test_commands_and_outputs_as_the_guide_shows_them(self):
        guide = (SOURCE_DIR / "docs" / "guide.md").read_text()
        section = guide.split("## 17. Build and no-build")[1]
        blocks = re.findall(r"((?:^    .*\n)+)", section, re.M)
        commands = [line[4:] for line in blocks[0].splitlines()]
        printed = [line[4:] for line in blocks[1].splitlines()]
        with tempfile.TemporaryDirectory() as tmp:
            bin_dir = Path(tmp) / "bin"
            bin_dir.mkdir()
            for program in (TARNWICK, COMPARE, MAP):
                (bin_dir / program.name).symlink_to(program)
            env = dict(ENV, PATH=f"{bin_dir}:{os.environ['PATH']}")
            for command in commands:
                command = command.replace("examples/intersection", str(SOURCE_DIR / "examples" / "intersection"))
                result = subprocess.run(command, shell=True, cwd=tmp, capture_output=True, text=True, env=env)
                self.assertEqual(result.returncode, 0, command + "\n" + result.stderr)
            shown = result.stdout.splitlines()
            for line in printed:
                if line.strip() != "...":
                    self.assertIn(line, shown)
            self.assertEqual(shown[:len(printed) - 1], printed[:-1])
            # Section 15's CSV row is the no-build run's.
            csv_row = re.search(r"^    (6,Harbour Rd south kerb east,.*)$", guide, re.M).group(1)
            summary = subprocess.run([str(TARNWICK), "-C", "no-build", "--quiet", "--summary", "run.csv"], cwd=tmp,
                                     capture_output=True, env=ENV)
            self.assertEqual(summary.returncode, 0)
            self.assertIn(csv_row, (Path(tmp) / "no-build" / "run.csv").read_text().splitlines())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
