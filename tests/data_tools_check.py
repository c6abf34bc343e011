"""Runs the example deck with the built programs and reads its outputs the way
a user's data tools would: the CSV POS file with the csv module (six heading
lines, then the name line as the header) against the report's hourly maxima,
and the site picture of tarnwick-map as XML against the CSV.

Usage: data_tools_check.py TARNWICK TARNWICK_MAP SOURCE_DIR
"""

import csv
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from decimal import Decimal
from pathlib import Path

TARNWICK, TARNWICK_MAP, SOURCE_DIR = (Path(a) for a in sys.argv[1:4])
SVG = "{http://www.w3.org/2000/svg}"


def control_names(run_dir):
    """The eight file names of tarnk.ctl (plain names: the first word of each line)."""
    lines = (run_dir / "tarnk.ctl").read_text().splitlines()
    return [line.split()[0] for line in lines if line.strip()][:8]


def load_csv(path):
    """The recipe of the README: skip the six heading lines, the name line is the header."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header, hours = rows[6], rows[7:]
    names = header[5:]
    columns = {name: [float(row[5 + i]) for row in hours] for i, name in enumerate(names)}
    return header, names, columns, hours


def report_maxima(path):
    """Receptor number -> MAX+BKG value of the Model Results section, as printed."""
    text = path.read_text()
    section = text[text.index("Model Results"):]
    maxima, numbers = {}, []
    for line in section.splitlines():
        if "REC" in line and line.strip().startswith("*"):
            numbers = [int(n) for n in re.findall(r"REC(\d+)", line)]
        elif line.strip().startswith("MAX+BKG"):
            values = line.split("*", 1)[1].split()
            maxima.update(zip(numbers, values))
    return maxima


class ExampleRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = Path(cls.tmp.name) / "run"
        shutil.copytree(SOURCE_DIR / "examples" / "intersection", cls.dir)
        run = subprocess.run([str(TARNWICK)], cwd=cls.dir, capture_output=True, text=True)
        assert run.returncode == 0, run.stdout
        cls.names = control_names(cls.dir)
        cls.header, cls.receptors, cls.columns, cls.hours = load_csv(cls.dir / cls.names[7])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_csv_header_and_hour_lines(self):
        self.assertEqual(self.header[:5], ["YYYY", "MM", "DD", "HH", "JDY"])
        self.assertEqual(len(self.receptors), 12)
        self.assertEqual(len(self.hours), 4 * 24)
        self.assertTrue(all(len(row) == len(self.header) for row in self.hours))
        first = [int(v) for v in self.hours[0][:5]]
        self.assertEqual(first, [2024, 1, 15, 1, 15])

    def test_column_maxima_are_the_reports_hourly_maxima(self):
        maxima = report_maxima(self.dir / self.names[5])
        self.assertEqual(sorted(maxima), list(range(1, len(self.receptors) + 1)))
        for number, name in enumerate(self.receptors, start=1):
            highest = max(Decimal(f"{v:.2f}") for v in self.columns[name])
            # The report prints one decimal of the same hourly total.
            self.assertLessEqual(abs(highest - Decimal(maxima[number])), Decimal("0.05"), name)

    def test_site_picture_matches_the_csv(self):
        run = subprocess.run([str(TARNWICK_MAP)], cwd=self.dir, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("tarnwick-map.svg", run.stdout)
        root = ElementTree.parse(self.dir / "tarnwick-map.svg").getroot()  # well-formed XML
        self.assertEqual(root.tag, SVG + "svg")
        groups = root.iter(SVG + "g")
        classes = [g.get("class", "").split() for g in groups]
        self.assertEqual(sum("link" in c for c in classes), 8)
        self.assertEqual(sum("queue" in c for c in classes), 4)
        receptors = [g for g in root.iter(SVG + "g") if g.get("class") == "receptor"]
        self.assertEqual(len(receptors), len(self.receptors))
        for group, name in zip(receptors, self.receptors):
            value = next(t for t in group.iter(SVG + "tspan") if t.get("class") == "value").text
            self.assertEqual(group.find(SVG + "title").text, f"{name}: {value}")
            self.assertEqual(value, f"{max(self.columns[name]):.2f}")

    def test_map_without_a_run_says_why(self):
        with tempfile.TemporaryDirectory() as empty:
            run = subprocess.run([str(TARNWICK_MAP)], cwd=empty, capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("tarnk.ctl", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
