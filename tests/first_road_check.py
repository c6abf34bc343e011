"""The user guide's first deck, taken out of the guide and run.

The guide's code blocks whose info string names a file of first-road/ are
the deck; they must equal examples/first-road/ byte for byte. The deck is
run in a scratch folder and its records are checked against values worked
out here by hand, without the program's element walk:

A straight road along the X axis and a wind that blows exactly across it
(toward north, 0 degrees, or toward south, 180 degrees) make every receptor
near the middle of the road see the road as an infinite line source. The
ground-level line-source plume is then

    C = q / (sqrt(2 pi) U sz) * 2 exp(-z^2 / (2 sz^2))       micrograms/m3

with q = VPH * EF * 1e6 / (1609.344 * 3600) micrograms per metre per second,
U the wind speed, z the receptor height and sz the vertical spread at the
receptor's distance x from the road's centre line: sz passes through
s0 = (1.8 + 0.11 * (W/2) / U) * (ATIM/30)^0.2 at x = W/2 and through the
stability class's spread at 10 000 m, base * (Z0/10)^0.07 * (ATIM/3)^0.2,
as a power of x. For CO, ppm = C * 0.0245 / 28. A receptor on the upwind
side gets nothing from the road; a calm hour (speed below 1 m/s) gets
nothing at all, not even the background.

Tolerance: the program cuts the road into elements and sums their plumes;
against the formula above its values agree within 0.05 % (measured with the
same deck in micrograms per cubic metre, where the report's rounding to 0.1
is far finer). Every hand value of the deck lies more than 0.5 % away from
a rounding boundary of 0.1 ppm (the test checks this), so the program's link
values, rounded to 0.1 ppm as the report rounds them, must equal the hand
values rounded the same way; printed totals are compared to 0.005.

Usage: first_road_check.py TARNWICK SOURCE_DIR
"""

import math
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TARNWICK, SOURCE_DIR = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
GUIDE = SOURCE_DIR / "docs" / "guide.md"
EXAMPLE = SOURCE_DIR / "examples" / "first-road"

# Vertical spread at 10 000 m for classes A to F, 3-minute averages, 10 cm roughness.
SIGMA_Z_10KM = {1: 1112.0, 2: 566.0, 3: 353.0, 4: 219.0, 5: 124.0, 6: 56.0}
PRINTED = 0.005  # half the last printed decimal of the report and the CSV
MODEL_GAP = 0.005  # relative: element sum against the infinite line, with room


def guide_files():
    """File name -> text of every ```text first-road/NAME block of the guide."""
    blocks = re.findall(r"^```text first-road/(\S+)\n(.*?)^```$", GUIDE.read_text(), re.M | re.S)
    return dict(blocks)


def read_deck(folder):
    """The values the hand derivation needs, read from the deck's own files."""
    lines = [shlex.split(line) for line in (folder / "main.inp").read_text().splitlines() if line.strip()]
    site, _, _, options = lines[0], lines[1], lines[2], lines[3]
    count = int(site[5])
    receptors = [(r[0], float(r[1]), float(r[2]), float(r[3])) for r in lines[4:4 + count]]
    rest = lines[4 + count:]
    road, header, traffic = rest[4], rest[5], rest[6]
    deck = {
        "ATIM": float(site[1]), "Z0": float(site[2]), "receptors": receptors,
        "background_included": int(options[1]) == 1, "mode": rest[0][1],
        "x1": float(road[2]), "y1": float(road[3]), "x2": float(road[4]), "y2": float(road[5]),
        "H": float(road[6]), "W": float(road[7]), "BKG": float(header[1]),
        "VPH": float(traffic[1]), "EF": float(traffic[2]),
    }
    met = []
    for record in (folder / "road.met").read_text().splitlines()[1:]:
        met.append({"month": int(record[2:4]), "day": int(record[4:6]), "hour": int(record[6:8]),
                    "toward": float(record[8:17]), "speed": float(record[17:26]),
                    "stability": int(record[32:34])})
    return deck, met


def julian(month, day):
    return sum([31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][:month - 1]) + day  # 2025 is common


def sigma_z(x, stability, speed, deck):
    w = deck["W"] / 2
    s0 = (1.8 + 0.11 * w / speed) * (deck["ATIM"] / 30) ** 0.2
    s10k = SIGMA_Z_10KM[stability] * (deck["Z0"] / 10) ** 0.07 * (deck["ATIM"] / 3) ** 0.2
    exponent = math.log(s10k / s0) / math.log(10000 / w)
    return s0 * (x / w) ** exponent


def road_ppm(receptor, hour, deck):
    """The road's CO at a receptor in one non-calm hour, in ppm, unrounded."""
    _, _, y, z = receptor
    toward_north = hour["toward"] % 360 == 0
    if (y > 0) != toward_north:
        return 0.0  # upwind of the road
    q = deck["VPH"] * deck["EF"] * 1e6 / (1609.344 * 3600)
    sz = sigma_z(abs(y), hour["stability"], hour["speed"], deck)
    c = q / (math.sqrt(2 * math.pi) * hour["speed"] * sz) * 2 * math.exp(-z * z / (2 * sz * sz))
    return c * 0.0245 / 28


class FirstRoad(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.blocks = guide_files()
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = Path(cls.tmp.name)
        for name, text in cls.blocks.items():
            (cls.dir / name).write_text(text)
        cls.result = subprocess.run([str(TARNWICK)], cwd=cls.dir, capture_output=True, text=True)
        cls.deck, cls.met = read_deck(cls.dir)
        cls.hand = cls.hand_totals()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def hand_totals(cls):
        """Per hour: (julian day, hour, calm, from-direction, [total per receptor])."""
        deck, hours = cls.deck, []
        for h in cls.met:
            calm = h["speed"] < 1.0
            totals = []
            for receptor in deck["receptors"]:
                if calm:
                    totals.append(0.0)
                    continue
                ppm = road_ppm(receptor, h, deck)
                if ppm > 0:
                    tenths = ppm * 10
                    assert abs(tenths - math.floor(tenths) - 0.5) > MODEL_GAP * tenths, (
                        f"the deck puts {ppm:.4f} ppm too near a rounding boundary")
                rounded = math.floor(ppm * 10 + 0.5) / 10
                totals.append(rounded + (deck["BKG"] if deck["background_included"] else 0.0))
            from_direction = int((h["toward"] + 180) % 360)
            hours.append((julian(h["month"], h["day"]), h["hour"], calm, from_direction, totals))
        return hours

    def output(self, position):
        names = [line.split()[0] for line in (self.dir / "tarnk.ctl").read_text().splitlines() if line.strip()]
        return (self.dir / names[position]).read_text()

    def test_guide_blocks_are_the_shipped_example(self):
        shipped = {p.name: p.read_text() for p in EXAMPLE.iterdir() if p.is_file()}
        self.assertEqual(sorted(self.blocks), ["main.inp", "road.met", "tarnk.ctl"])
        self.assertEqual(self.blocks, shipped)

    def test_deck_is_the_case_the_hand_derivation_covers(self):
        d = self.deck
        self.assertEqual((d["y1"], d["y2"], d["H"], d["mode"]), (0.0, 0.0, 0.0, "C"))
        self.assertTrue(all(h["toward"] % 180 == 0 for h in self.met), "wind across the road")
        for _, x, y, _ in d["receptors"]:
            self.assertLess(abs(x) + 10 * abs(y), min(-d["x1"], d["x2"]), "receptor far from the road ends")
            self.assertGreater(abs(y), d["W"] / 2, "receptor outside the mixing zone")
        self.assertTrue(any(h["speed"] < 1.0 for h in self.met), "at least one calm hour")

    def test_run_ends_normally(self):
        self.assertEqual(self.result.returncode, 0, self.result.stdout)
        self.assertIn("Program terminated normally", self.result.stdout)

    def test_every_hour_of_the_csv_file(self):
        rows = [line.split(",") for line in self.output(7).splitlines()[7:]]
        self.assertEqual(len(rows), len(self.hand))
        for row, (day, hour, _, _, totals) in zip(rows, self.hand):
            self.assertEqual((int(row[3]), int(row[4])), (hour, day))
            for printed, expected in zip(row[5:], totals):
                self.assertAlmostEqual(float(printed), expected, delta=PRINTED, msg=f"day {day} hour {hour}")

    def test_highest_hour_of_each_receptor(self):
        report = self.output(5)
        rows = {}
        for label in ("MAX+BKG", "- BKG", "MAX", "WIND DIR", "JULIAN", "HOUR"):
            match = re.search(r"^\s*" + re.escape(label) + r"\s*\*(.*)$", report, re.M)
            rows[label] = match.group(1).split()
        for r in range(len(self.deck["receptors"])):
            # The earliest hour wins a tie; calm hours total 0 and never win.
            best = max(self.hand, key=lambda h: (h[4][r], -h[0], -h[1]))
            background = self.deck["BKG"]
            self.assertAlmostEqual(float(rows["MAX+BKG"][r]), best[4][r], delta=PRINTED)
            self.assertAlmostEqual(float(rows["- BKG"][r]), background, delta=PRINTED)
            self.assertAlmostEqual(float(rows["MAX"][r]), best[4][r] - background, delta=PRINTED)
            self.assertEqual([int(rows[k][r]) for k in ("WIND DIR", "JULIAN", "HOUR")], [best[3], best[0], best[1]])

    def test_five_highest_one_hour_values(self):
        report = self.output(5)
        table = report[report.index("FIVE HIGHEST  1-HOUR"):]
        for r in range(len(self.deck["receptors"])):
            row = re.search(r"^\s+%d\s+(\d.*)$" % (r + 1), table, re.M).group(1)
            printed = re.findall(r"([\d.]+)\*?\s*\(\s*(\d+),\s*(\d+)\) C\s*(\d+)", row)
            ranked = sorted((h for h in self.hand if not h[2]), key=lambda h: (-h[4][r], h[0], h[1]))[:5]
            self.assertEqual(len(printed), 5)
            for (value, day, hour, calm), h in zip(printed, ranked):
                self.assertAlmostEqual(float(value), h[4][r], delta=PRINTED)
                self.assertEqual((int(day), int(hour), int(calm)), (h[0], h[1], 0))

    def test_highest_eight_hour_average(self):
        # Mean over the window's non-calm hours, never divided by fewer than 6;
        # the first window ends at the run's 8th hour; the earliest wins a tie.
        report = self.output(5)
        table = report[report.index("MAXIMUM 8-HOUR RUNNING"):]
        for r in range(len(self.deck["receptors"])):
            windows = []
            for end in range(7, len(self.hand)):
                window = self.hand[end - 7:end + 1]
                valid = sum(1 for h in window if not h[2])
                average = sum(h[4][r] for h in window) / max(valid, 6)
                windows.append((round(average, 6), -end, 8 - valid))
            average, end, calm = max(windows)
            row = re.search(r"^\s+%d\s+([\d.]+)\*?\s+\(\s*(\d+),\s*(\d+)\) C\s*(\d+)" % (r + 1), table, re.M)
            self.assertAlmostEqual(float(row.group(1)), average, delta=PRINTED)
            self.assertEqual(tuple(int(g) for g in row.group(2, 3, 4)), self.hand[-end][:2] + (calm,))

    def test_calm_spell_on_the_calm_duration_page(self):
        report = self.output(5)
        page = report[report.index("CALM DURATION FREQUENCY"):]
        calm = [i for i, h in enumerate(self.hand) if h[2]]
        self.assertEqual(calm, list(range(calm[0], calm[-1] + 1)), "one spell of calm hours")
        last = self.hand[calm[-1]]
        self.assertRegex(page, r"\n\s+%d\s+1\s+\(%3d,%2d\)" % (len(calm), last[0], last[1]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
