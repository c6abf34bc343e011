"""Recomputes the report's tables from the run's own side data and compares.

From the hourly totals of the CSV POS file and the calm hours of the met data
file alone, this works out, the way a modeller would check a run by hand:
the highest hourly value of each receptor with its day, hour and wind
direction; for CO the five highest 1-hour values and the highest and second
highest non-overlapping 8-hour running averages with their calm counts; for PM
the five highest 24-hour averages and the run-period average; and the calm
duration table. Values must agree within 0.01, days, hours and counts exactly.

It checks a fresh run of the example deck and the stored expectations of every
good deck under tests/decks. It also checks that bench/output_sums.py fails on
a saved list that is short. (The bad decks' point lines are checked with the
catalogue, by tests/driver/bad_deck_test.cc.)

Usage: report_tables_check.py TARNWICK SOURCE_DIR
"""

import csv
import importlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass
from decimal import Decimal
from pathlib import Path

TARNWICK, SOURCE_DIR = (Path(a).resolve() for a in sys.argv[1:3])
TOLERANCE = 0.01
TIE = 1e-4  # averages this close may be ranked either way by the program's single precision


@dataclass
class Entry:
    value: float
    stamp: int  # hour of the year at which the period ended, 24 * (day - 1) + hour
    calm: int = 0

    def day_hour(self):
        # Division truncating toward zero, remainder with the dividend's sign:
        # an empty entry (stamp 0) reads as day 1, hour 0.
        q = int((self.stamp - 1) / 24)
        return q + 1, (self.stamp - 1) - 24 * q + 1


EMPTY = Entry(0.0, 0, 0)


# ---------------------------------------------------------------- the run's data


def control_names(run_dir):
    lines = (run_dir / "tarnk.ctl").read_text().splitlines()
    return [line.split()[0] for line in lines if line.strip()][:8]


@dataclass
class Hour:
    year: int
    month: int
    day: int
    hour: int
    jday: int
    totals: list  # Decimal per receptor
    calm: bool = False
    wind_direction: float = 0.0

    @property
    def stamp(self):
        return 24 * (self.jday - 1) + self.hour


def read_series(path):
    """Pollutant ("C" or "P"), receptor count and the hours of the main pass.
    The main pass writes every hour of the run period in time order; a
    link-contribution pass appends hours again from an earlier one."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    mode = "C" if rows[1][0].strip().endswith("(ppm)") else "P"
    receptors = len(rows[5]) - 5
    hours = []
    for row in rows[7:]:
        hour = Hour(*(int(v) for v in row[:5]), totals=[Decimal(v.strip()) for v in row[5:]])
        if hours and hour.stamp <= hours[-1].stamp:
            break
        hours.append(hour)
    return mode, receptors, hours


def met_field(record, first, last, decimals):
    """A fixed-column real: blanks ignored, no decimal point means an implied
    one before the last `decimals` digits."""
    text = record[first - 1:last].replace(" ", "")
    if not text:
        return 0.0
    return float(text) if "." in text else int(text) / 10**decimals


def attach_met(path, hours):
    """Marks the calm hours (wind speed below 1.0 m/s) and the wind direction
    of each hour from the met data file, whose records of the run period follow
    one another from the record of the first hour on."""
    if not hours:
        return
    records = path.read_text().splitlines()[1:]
    key = lambda r: (int(r[2:4]), int(r[4:6]), int(r[6:8]))
    first = (hours[0].month, hours[0].day, hours[0].hour)
    start = next(i for i, r in enumerate(records) if key(r.ljust(48)) == first)
    for hour, record in zip(hours, records[start:]):
        record = record.ljust(48)
        assert key(record) == (hour.month, hour.day, hour.hour), (record, hour)
        hour.wind_direction = met_field(record, 9, 17, 2)
        hour.calm = met_field(record, 18, 26, 2) < 1.0
    assert len(records) - start >= len(hours), "met data file shorter than the run"


# ---------------------------------------------------------------- the rules


def highest(averages, count):
    """The `count` highest of (value, stamp, calm) in the order they were
    formed: a value enters only above a held one, so the earlier of two equal
    values ranks first, equal-to-last values do not enter, and zeros never."""
    entered = sorted((e for e in averages if e.value > 0), key=lambda e: -e.value)  # stable: time order kept
    return entered[:count] + [EMPTY] * (count - len(entered[:count]))


def one_hour_averages(hours, r):
    return [Entry(float(h.totals[r]), h.stamp, 0) for h in hours if not h.calm]


def eight_hour_averages(hours, r):
    """Running 8-hour averages from the 8th hour of the run on: the sum of the
    8 hourly totals (calm hours are 0) over the non-calm hours, never divided
    by fewer than 6."""
    out = []
    for i in range(7, len(hours)):
        window = hours[i - 7:i + 1]
        valid = sum(not h.calm for h in window)
        total = sum(h.totals[r] for h in window)
        out.append(Entry(float(total / max(valid, 6)), hours[i].stamp, 8 - valid))
    return out


def non_overlapping(candidates):
    """Highest and second highest 8-hour averages from the nine highest: the
    second is the first candidate k (2 to 9) that ends 8 hours or more away
    from some candidate ranked at or above it; the calm counts printed are
    those of candidate 1 and of candidate k (of candidate 2 when none is)."""
    for k in range(1, 9):
        if any(abs(candidates[j].stamp - candidates[k].stamp) >= 8 for j in range(k + 1)):
            return [candidates[0], candidates[k]]
    return [Entry(0.0, 0, candidates[0].calm), Entry(0.0, 0, candidates[1].calm)]


def day_averages(hours, r):
    """PM: block average of each calendar day, never divided by fewer than 18."""
    out = []
    for start in range(0, len(hours), 24):
        day = hours[start:start + 24]
        valid = sum(not h.calm for h in day)
        total = sum(h.totals[r] for h in day)
        out.append(Entry(float(total / max(valid, 18)), day[-1].stamp, 24 - valid))
    return out


def period_average(hours, r):
    """PM: all hours of the run, never divided by fewer than 75 % of them."""
    if not hours:
        return [EMPTY]
    run_hours = len(hours)
    minimum = int(0.75 * run_hours + 0.99)
    valid = sum(not h.calm for h in hours)
    total = sum(h.totals[r] for h in hours)
    return highest([Entry(float(total / max(valid, minimum)), hours[-1].stamp, run_hours - valid)], 1)


def calm_runs(hours):
    """Runs of consecutive calm hours by length, each with the day and hour of
    its last calm hour. A count that reaches 24 starts again from 0, and a run
    still open at the end of the run is not counted."""
    runs, length, previous = {}, 0, None
    for h in hours:
        if h.calm:
            length = 0 if length + 1 == 24 else length + 1
        else:
            if length > 0:
                runs.setdefault(length, []).append((previous.jday, previous.hour))
            length = 0
        previous = h
    return runs


# ---------------------------------------------------------------- the report


CELL = r"([ \d.*-]{7})"  # F7.2
WHEN = r"\(([ \d-]{3}),([ \d-]{2})\) C"  # ( day, hour) and the calm letter
FIVE_ROW = re.compile(r"^ {11}([ \d]{4})" + (CELL + r"([ *])" + WHEN + r"([ \d*]{2})") * 2
                      + (CELL + " " + WHEN + r"([ \d*]{2})") * 3 + "$")
EIGHT_ROW = re.compile(r"^ {13}([ \d]{4}) {5}" + ("  " + CELL + r"([ *])  " + WHEN + r"([ \d*]{2})") * 2 + "$")
PERIOD_ROW = re.compile(r"^ {11}([ \d]{5}) {8}([ \d.*-]{7})([ *]) \(([ \d-]{3}),([ \d-]{2})\) C([ \d*]{4})$")
TITLES = [("8-hour", "MAXIMUM 8-HOUR RUNNING NONOVERLAPPING"), ("1-hour", "FIVE HIGHEST  1-HOUR"),
          ("24-hour", "FIVE HIGHEST 24-HOUR"), ("period", " - DAY AVERAGE CONCENTRATIONS"),
          ("period", "THE HIGHEST ANNUAL AVERAGE"), (None, "LINK CONTRIBUTION"),
          (None, "CALM DURATION FREQUENCY")]


@dataclass
class Printed:
    value: str
    mark: str
    day: int
    hour: int
    calm: int


def report_tables(text):
    """Table name -> receptor number -> printed entries, from the output section."""
    tables, current = {}, None
    lines = text.replace("\r\n", "\n").split("\n")
    for line in lines[next(i for i, l in enumerate(lines) if "Output Section" in l):]:
        for name, title in TITLES:
            if title in line:
                current = name
        if current is None:
            continue
        pattern, marked = {"8-hour": (EIGHT_ROW, 2), "period": (PERIOD_ROW, 1)}.get(current, (FIVE_ROW, 2))
        match = pattern.match(line)
        if match:
            groups = list(match.groups())
            number, groups = int(groups[0]), groups[1:]
            entries = []
            while groups:
                width = 5 if len(entries) < marked else 4
                value, *rest = groups[:width]
                mark = rest.pop(0) if width == 5 else " "
                entries.append(Printed(value.strip(), mark, int(rest[0]), int(rest[1]), int(rest[2])))
                groups = groups[width:]
            tables.setdefault(current, {})[number] = entries
    return tables


def report_calm_table(text):
    lines = text.replace("\r\n", "\n").split("\n")
    start = next(i for i, l in enumerate(lines) if "CALM DURATION FREQUENCY" in l)
    runs, length = {}, None
    for line in lines[start + 6:]:
        if "No calm wind hours were encountered during this processing period." in line:
            return {}
        pairs = [(int(d), int(h)) for d, h in re.findall(r"\(([ \d]{3}),([ \d]{2})\)", line[37:])]
        if not pairs:
            break
        if line[13:15].strip():
            length = int(line[13:15])
            runs[length] = {"count": int(line[26:29]), "ends": []}
        runs[length]["ends"] += pairs
    return runs


def report_hourly_maxima(text):
    """Receptor number -> (MAX+BKG as printed, wind direction, day, hour), and
    the overall maximum line's value and receptor label."""
    rows, labels = {}, []
    for line in text.replace("\r\n", "\n").split("\n"):
        cells = line[18:].split()
        if line.startswith("                 *    REC"):
            labels = [int(c[3:]) for c in cells]
        for name in ("MAX+BKG ", "WIND DIR", "JULIAN  ", "HOUR    "):
            if line.startswith(" " * 9 + name + "*"):
                rows.setdefault(name, {}).update(zip(labels, cells))
    overall = re.search(r"THE HIGHEST CONCENTRATION OF *([-\d.]+) (?:PPM|UG/M\*\*3) OCCURRED AT RECEPTOR (REC\d+)", text)
    maxima = {r: (rows["MAX+BKG "][r], int(rows["WIND DIR"][r]), int(rows["JULIAN  "][r]), int(rows["HOUR    "][r]))
              for r in rows["MAX+BKG "]}
    return maxima, (overall.group(1), overall.group(2))


# ---------------------------------------------------------------- the comparison


class RunCheck:
    """Mixin: self.report (text), self.mode, self.receptors, self.hours."""

    def check_entries(self, table, printed, computed, all_averages, receptor):
        self.assertEqual(len(printed), len(computed), f"{table} receptor {receptor}")
        for position, (p, c) in enumerate(zip(printed, computed), start=1):
            where = f"{table} receptor {receptor} entry {position}"
            self.assertLessEqual(abs(float(p.value) - c.value), TOLERANCE, f"{where}: {p} against {c}")
            self.assertEqual(p.calm, c.calm, f"{where}: {p} against {c}")
            tied = {e.day_hour() for e in all_averages if abs(e.value - c.value) <= TIE} | {c.day_hour()}
            self.assertIn((p.day, p.hour), tied, f"{where}: {p} against {c}")

    def check_marks(self, table, rows, columns):
        for column in range(columns):
            marked = [r for r, entries in rows.items() if entries[column].mark == "*"]
            self.assertEqual(len(marked), 1, f"{table} column {column + 1}: one asterisk")
            best = max(float(entries[column].value) for entries in rows.values())
            first_best = min(r for r, entries in rows.items() if float(entries[column].value) == best)
            self.assertEqual(marked, [first_best], f"{table} column {column + 1}")

    def test_averaging_tables(self):
        tables = report_tables(self.report)
        expected_tables = {"C": ["8-hour", "1-hour"], "P": ["24-hour", "period"]}[self.mode]
        self.assertEqual(sorted(tables), sorted(expected_tables))
        for table in expected_tables:
            rows = tables[table]
            self.assertEqual(sorted(rows), list(range(1, self.receptors + 1)), table)
            for r in range(self.receptors):
                if table == "8-hour":
                    averages = eight_hour_averages(self.hours, r)
                    computed = non_overlapping(highest(averages, 9))
                elif table == "1-hour":
                    averages = one_hour_averages(self.hours, r)
                    computed = highest(averages, 5)
                elif table == "24-hour":
                    averages = day_averages(self.hours, r)
                    computed = highest(averages, 5)
                else:
                    averages = period_average(self.hours, r)
                    computed = averages
                self.check_entries(table, rows[r + 1], computed, averages, r + 1)
            self.check_marks(table, rows, 1 if table == "period" else 2)

    def test_calm_duration_table(self):
        printed = report_calm_table(self.report)
        computed = calm_runs(self.hours)
        self.assertEqual(sorted(printed), sorted(computed))
        for length, ends in computed.items():
            self.assertEqual(printed[length]["count"], len(ends), f"calm runs of {length} hours")
            self.assertEqual(printed[length]["ends"], ends, f"calm runs of {length} hours")

    @staticmethod
    def maximum_row(h):
        """Wind direction (the direction the wind blows from), day and hour of
        an hourly maximum; a receptor without one shows zeros."""
        if not h.jday:
            return 0, 0, 0
        direction = h.wind_direction + 180
        direction -= 360 if direction >= 360 else 0
        return int(direction), h.jday, h.hour

    def test_hourly_maxima(self):
        maxima, overall = report_hourly_maxima(self.report)
        self.assertEqual(sorted(maxima), list(range(1, self.receptors + 1)))
        for r in range(self.receptors):
            top = Hour(0, 0, 0, 0, 0, [Decimal(0)] * self.receptors)  # none: day 0, hour 0, direction 0
            for h in self.hours:
                if h.totals[r] > top.totals[r]:
                    top = h
            # Equal totals may differ in the last bit of the program's single
            # precision sums; any hour of the same printed total may be kept.
            tied = [h for h in self.hours if h.totals[r] == top.totals[r] and top.jday] or [top]
            value, wind, day, hour = maxima[r + 1]
            self.assertLessEqual(abs(Decimal(value) - top.totals[r]), Decimal("0.055"), f"receptor {r + 1}")
            self.assertIn((wind, day, hour), [self.maximum_row(h) for h in tied], f"receptor {r + 1}")
        # The highest of the run: the earlier hour, then the lower receptor, wins a tie.
        best = (Decimal(0), "REC1")
        for h in self.hours:
            for r, total in enumerate(h.totals):
                if total > best[0]:
                    best = (total, f"REC{r + 1}")
        self.assertLessEqual(abs(Decimal(overall[0]) - best[0]), Decimal("0.005"))
        self.assertEqual(overall[1], best[1])


def load_run(case, run_dir, expect_dir):
    names = control_names(run_dir)
    case.report = (expect_dir / names[5]).read_text()
    case.mode, case.receptors, case.hours = read_series(expect_dir / names[7])
    attach_met(run_dir / names[2], case.hours)


class ExampleRun(RunCheck, unittest.TestCase):
    """A fresh run of the example deck."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        run_dir = Path(cls.tmp.name) / "run"
        shutil.copytree(SOURCE_DIR / "examples" / "intersection", run_dir)
        run = subprocess.run([str(TARNWICK)], cwd=run_dir, capture_output=True, text=True)
        assert run.returncode == 0, run.stdout
        load_run(cls, run_dir, run_dir)
        assert cls.hours, "the example run has hours"

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()


def good_decks():
    decks = sorted(d for d in (SOURCE_DIR / "tests" / "decks").iterdir()
                   if d.is_dir() and d.name != "bad" and (d / "expect" / "status").read_text().strip() == "0")
    assert decks, "no good deck under tests/decks"
    return decks


# One test class per good deck, on its stored expectations.
for _deck in good_decks():
    def _setup(cls, deck=_deck):
        load_run(cls, deck, deck / "expect")
    globals()["Deck_" + _deck.name] = type("Deck_" + _deck.name, (RunCheck, unittest.TestCase),
                                           {"setUpClass": classmethod(_setup)})


class OutputSums(unittest.TestCase):
    """The benchmark's comparison of output sums with a saved list."""

    @classmethod
    def setUpClass(cls):
        sys.path.insert(0, str(SOURCE_DIR / "bench"))
        cls.sums = importlib.import_module("output_sums")

    def test_every_file_of_both_lists_is_compared(self):
        run = ["aa  one.txt", "bb  two.txt"]
        cases = [
            ("the same list", ["aa  one.txt", "bb  two.txt"], []),
            ("a short list", ["aa  one.txt"], ["two.txt is not in the saved list"]),
            ("an empty list", [], ["one.txt is not in the saved list", "two.txt is not in the saved list"]),
            ("a longer list", run + ["cc  three.txt"], ["three.txt of the saved list is not an output of the run"]),
            ("a different sum", ["aa  one.txt", "cc  two.txt"], ["two.txt differs"]),
        ]
        for what, saved, problems in cases:
            self.assertEqual(self.sums.compare(run, saved), problems, what)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
