"""tarnwick --summary against the report of the same run.

Every good deck under tests/decks and both example decks are run three times
in scratch folders: without a summary, with a JSON summary and with a CSV
summary. The records of the three runs must be byte-identical, and every value
of the summary must be what the report prints: the highest hourly totals, the
ranked averages with their days, hours and calm counts, the three links that
add most to each value broken down by link (from the link contribution
tables), and the run's hours, calm hours and met file digest. The summary's
file handling (the same-file refusal, a stale summary, a failed write, a run
that stops, the usage errors) is checked on the intersection example.

Usage: summary_check.py TARNWICK SOURCE_DIR
"""

import csv
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TARNWICK, SOURCE_DIR = (Path(a).resolve() for a in sys.argv[1:3])
sys.path.insert(0, str(SOURCE_DIR / "tests"))
import report_tables_check as report  # noqa: E402  (the report's own readers)

ENV = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
TABLE_STATISTIC = {"8-hour": "8h", "1-hour": "1h", "24-hour": "24h"}


def run(folder, *args):
    return subprocess.run([str(TARNWICK), "-C", str(folder), "--quiet", *args], capture_output=True, text=True,
                          env=ENV)


def copy_deck(deck, to):
    to.mkdir(parents=True)
    for f in deck.iterdir():
        if f.is_file():
            shutil.copy(f, to / f.name)


def contribution_tables(text):
    """Statistic name -> receptor -> (link contributions as printed, link total as printed)."""
    tables, current = {}, None
    lines = text.replace("\r\n", "\n").split("\n")
    for line in lines:
        title = re.match(r"^ {9}(MAXIMUM|SECOND HIGHEST) *(\d+)?(-HOUR| - DAY| ANNUAL)? ?AVERAGED LINK", line)
        if title:
            rank = 1 if title.group(1) == "MAXIMUM" else 2
            if title.group(3) == "-HOUR":
                current = {"8": "8h", "1": "1h", "24": "24h"}[title.group(2)] + f"-{rank}"
            else:
                current = "period"
            tables.setdefault(current, {})
            continue
        if current is None or "CALM DURATION FREQUENCY" in line:
            current = None if "CALM DURATION FREQUENCY" in line else current
            continue
        row = re.match(r"^ {11}([ \d]{3})[ \d.*-]{8} \([ \d-]{3},[ \d-]{2}\)[ \d.*-]{7}([ \d.*-]{8}) (.*)$", line)
        if row:
            receptor = int(row.group(1))
            cells = [row.group(3)[i:i + 6].strip() for i in range(0, len(row.group(3)), 6)]
            tables[current][receptor] = (cells, row.group(2).strip())
        more = re.match(r"^ {37}Links[ \d]{4}\+(.*)$", line)
        if more:
            tables[current][receptor][0].extend(more.group(1)[i:i + 6].strip()
                                                for i in range(0, len(more.group(1)), 6))
    return tables


def check_summary(case, summary, report_text, check_text, met_path):
    rows = {(r["receptor"], r["statistic"]): r for r in summary["statistics"]}
    tables = report.report_tables(report_text)
    case.assertTrue(tables)
    for table, receptors in tables.items():
        for receptor, entries in receptors.items():
            for rank, printed in enumerate(entries, start=1):
                name = TABLE_STATISTIC[table] + f"-{rank}" if table in TABLE_STATISTIC else "period"
                row = rows[(receptor, name)]
                where = f"receptor {receptor} {name}"
                case.assertEqual(row["printed"], printed.value, where)
                single = struct.unpack("f", struct.pack("f", row["value"]))[0]
                case.assertEqual(row["printed"], "%.2f" % single, where)
                case.assertEqual((row["julianDay"], row["hour"], row["calmHours"]),
                                 (printed.day, printed.hour, printed.calm), where)
                case.assertEqual(row["date"] is None, printed.hour == 0, where)
    maxima, _ = report.report_hourly_maxima(report_text)
    for receptor, (value, _wind, day, hour) in maxima.items():
        row = rows[(receptor, "max-hour")]
        case.assertEqual((row["printed"], row["julianDay"], row["hour"]), (value, day, hour), f"receptor {receptor}")
    # Every row of the summary is one the report prints.
    printed_rows = sum(len(entries) for receptors in tables.values() for entries in receptors.values())
    case.assertEqual(len(rows), printed_rows + len(maxima))

    contributions = contribution_tables(report_text)
    broken_down = {key for key, row in rows.items() if row["links"] is not None}
    case.assertEqual(broken_down, {(r, name) for name, table in contributions.items() for r in table})
    for name, table in contributions.items():
        for receptor, (cells, total) in table.items():
            links = rows[(receptor, name)]["links"]
            where = f"receptor {receptor} {name}"
            adding = sorted(((-float(c), l) for l, c in enumerate(cells, start=1) if float(c) > 0))
            case.assertLessEqual(len(links), 3, where)
            case.assertEqual(len(links), min(3, sum(1 for c in cells if float(c) > 0)), where)
            for link in links:
                case.assertEqual(link["printed"], cells[link["link"] - 1], where)
                # None of the links left out adds more than one taken.
                case.assertLessEqual(-adding[len(links) - 1][0], link["contribution"] + 5e-3, where)
                # The share is of the unrounded link total; the table prints it to 0.01.
                if float(total) > 0:
                    case.assertAlmostEqual(link["share"] / 100 * float(total), link["contribution"],
                                           delta=0.006 + 0.001 * float(total), msg=where)

    met = re.search(r"Met data: +(\d+) hours found, (\d+) calm", check_text)
    case.assertEqual((summary["hours"], summary["calmHours"]), (int(met.group(1)), int(met.group(2))))
    case.assertEqual(summary["metSha256"], hashlib.sha256(met_path.read_bytes()).hexdigest())


def decks():
    found = [d for d in sorted((SOURCE_DIR / "tests" / "decks").iterdir())
             if d.is_dir() and d.name != "bad" and (d / "expect" / "status").read_text().strip() == "0"]
    return found + [SOURCE_DIR / "examples" / "intersection", SOURCE_DIR / "examples" / "first-road"]


class DeckSummary:
    deck = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = Path(cls.tmp.name)
        cls.runs = {}
        for kind, args in (("plain", []), ("json", ["--summary", "run.json"]), ("csv", ["--summary", "run.csv"])):
            copy_deck(cls.deck, base / kind)
            cls.runs[kind] = run(base / kind, *args)
            assert cls.runs[kind].returncode == 0, cls.runs[kind].stdout + cls.runs[kind].stderr
        cls.base = base
        cls.names = report.control_names(base / "plain")
        cls.summary = json.loads((base / "json" / "run.json").read_text())
        cls.check = run(base / "plain", "--check").stdout

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_records_are_unchanged(self):
        for kind in ("json", "csv"):
            self.assertEqual(self.runs[kind].stdout, self.runs["plain"].stdout)
            for name in self.names:
                self.assertEqual((self.base / kind / name).read_bytes(), (self.base / "plain" / name).read_bytes(),
                                 f"{kind}: {name}")

    def test_values_are_those_the_report_prints(self):
        check_summary(self, self.summary, (self.base / "plain" / self.names[5]).read_text(), self.check,
                      self.base / "plain" / self.names[2])

    def test_csv_holds_the_json_rows(self):
        with open(self.base / "csv" / "run.csv", newline="") as f:
            lines = list(csv.DictReader(f))
        self.assertEqual(len(lines), len(self.summary["statistics"]))
        for line, row in zip(lines, self.summary["statistics"]):
            receptor = self.summary["receptors"][row["receptor"] - 1]
            self.assertEqual((int(line["receptor"]), line["name"], line["statistic"], float(line["value"]),
                              line["printed"], int(line["julian_day"]), line["date"] or None, int(line["hour"])),
                             (row["receptor"], receptor["name"], row["statistic"], row["value"], row["printed"],
                              row["julianDay"], row["date"], row["hour"]))
            links = [int(line[f"link_{i}"]) for i in (1, 2, 3) if line[f"link_{i}"]]
            self.assertEqual(links, [link["link"] for link in row["links"] or []])


for _deck in decks():
    _name = "Summary_" + _deck.name.replace("-", "_")
    globals()[_name] = type(_name, (DeckSummary, unittest.TestCase), {"deck": _deck})
del _deck


class SummaryFile(unittest.TestCase):
    """The summary as one of the run's written files."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name) / "run"
        copy_deck(SOURCE_DIR / "examples" / "intersection", self.dir)

    def tearDown(self):
        self.tmp.cleanup()

    def test_same_file_is_refused_and_a_stale_summary_kept(self):
        # A summary named like the report (through a link) is the same file.
        (self.dir / "intersection.out").write_text("an earlier report")
        (self.dir / "report.json").symlink_to("intersection.out")
        stale_report = (self.dir / "intersection.out").read_bytes()
        result = run(self.dir, "--summary", "report.json")
        self.assertEqual(result.returncode, 1)
        self.assertIn(" The summary file (report.json) and the report file (intersection.out) are the same file: "
                      "nothing was written.\n", result.stdout)
        self.assertEqual((self.dir / "intersection.out").read_bytes(), stale_report)
        # A run refused for two other files sharing one keeps the summary of an earlier run.
        (self.dir / "run.json").write_text("an earlier summary")
        (self.dir / "intersection.lnk").symlink_to("intersection.out")
        result = run(self.dir, "--summary", "run.json")
        self.assertEqual(result.returncode, 1)
        self.assertEqual((self.dir / "run.json").read_text(), "an earlier summary")

    def test_a_run_that_stops_leaves_no_summary(self):
        (self.dir / "run.json").write_text("stale")
        met = self.dir / "intersection.met"
        met.write_text(met.read_text()[:2000])  # the met file ends before the run period does
        result = run(self.dir, "--summary", "run.json")
        self.assertEqual(result.returncode, 1)
        self.assertFalse((self.dir / "run.json").exists())

    def test_written_before_the_closing_lines(self):
        result = run(self.dir, "--summary", "run.csv")
        self.assertEqual(result.returncode, 0)
        self.assertTrue((self.dir / "run.csv").exists())
        self.assertTrue(result.stdout.endswith(" Program terminated normally\n"))

    @unittest.skipUnless(Path("/dev/full").exists(), "no /dev/full on this system")
    def test_a_failed_write_is_a_stop(self):
        (self.dir / "full.json").symlink_to("/dev/full")
        result = run(self.dir, "--summary", "full.json")
        self.assertEqual(result.returncode, 1)
        self.assertIn(" Error writing the summary file full.json.\n", result.stdout)
        self.assertNotIn("Program terminated normally", result.stdout)
        self.assertIn("Error writing the summary file full.json.", (self.dir / "message.out").read_text())

    def test_usage_errors(self):
        cases = [
            (["--check", "--summary", "run.json"], "tarnwick: --summary cannot be used with --check: a check writes no file"),
            (["--summary", "run.txt"], "tarnwick: the summary file run.txt must end in .json or .csv"),
            (["--summary"], "tarnwick: option --summary needs a file name"),
        ]
        for args, message in cases:
            result = run(self.dir, *args)
            self.assertEqual(result.returncode, 2, args)
            self.assertEqual(result.stderr.splitlines()[0], message)
            self.assertFalse(any(self.dir.glob("run.*")), args)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
