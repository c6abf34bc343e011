"""The user guide checked against closed forms and against runs.

Section 17 of the guide writes down the model's formulas with worked
numbers; every number of its tables is recomputed here from the closed
forms alone (never from the program's element walk), to the digits the
guide prints. Its two whole decks (a PM road on a bridge with settling and
deposition; one queue approach at a signal) are taken out of the guide, run,
and their printed values checked against the same closed forms: the
program's element sum agrees with them within a few hundredths of a percent
for these decks (a receptor whose road, or queue, runs straight across the
wind), and every value checked lies at least 0.5 % away from a rounding
boundary of its printed digits (checked here too), so the rounded values
must agree exactly.

The guide's statements about the hourly CSV POS file (one line per hour of
the run period, even with the link-contribution option; six heading lines,
then the column names) and its csv-module recipe are checked against a run
of the intersection example, which asks for link contributions.

Usage: guide_check.py TARNWICK SOURCE_DIR
"""

import contextlib
import io
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TARNWICK, SOURCE_DIR = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
GUIDE = SOURCE_DIR / "docs" / "guide.md"

# Base spreads of classes A to F (3-minute averages; vertical at 10 cm, lateral at 3 cm roughness).
SIGMA_Z_10KM = [1112.0, 566.0, 353.0, 219.0, 124.0, 56.0]
SIGMA_Y_1M = [0.46, 0.29, 0.18, 0.11, 0.087, 0.057]
SIGMA_Y_10KM = [1831.0, 1155.0, 717.0, 438.0, 346.0, 227.0]
# Progression factors of signal type 1 by V/C band (up to 0.6, to 0.8, above) and arrival rate 1 to 5.
PROGRESSION_TYPE_1 = [[1.85, 1.35, 1.00, 0.72, 0.53], [1.50, 1.22, 1.00, 0.82, 0.67],
                      [1.40, 1.18, 1.00, 0.90, 0.82]]
GRAMS_PER_MILE_HOUR = 1e6 / (1609.344 * 3600)  # g/mile x vehicles/h -> micrograms/m/s
CO_PPM = 0.0245 / 28
MODEL_GAP = 0.005  # relative: element sum against the closed form, with room


# ---- closed forms ----

def site_spreads(cls, atim, z0):
    """(sigma-z at 10 km, sigma-y at 1 m, sigma-y exponent) of class 1..6 at a site."""
    time = (atim / 3) ** 0.2
    sz10k = SIGMA_Z_10KM[cls - 1] * (z0 / 10) ** 0.07 * time
    sy1 = SIGMA_Y_1M[cls - 1] * (z0 / 3) ** 0.2 * time
    sy10k = SIGMA_Y_10KM[cls - 1] * (z0 / 3) ** 0.07 * time
    return sz10k, sy1, math.log(sy10k / sy1) / math.log(10000)


def sigma_z(x, cls, speed, width, atim, z0):
    """(s0, exponent, sigma-z at x) of a road of this width."""
    w = width / 2
    s0 = (1.8 + 0.11 * w / speed) * (atim / 30) ** 0.2
    exponent = math.log(site_spreads(cls, atim, z0)[0] / s0) / math.log(10000 / w)
    return s0, exponent, s0 * (x / w) ** exponent


def sigma_y(x, cls, atim, z0):
    _, sy1, exponent = site_spreads(cls, atim, z0)
    return sy1 * x ** exponent


def vertical(sz, z, h, mixing, cls):
    """The vertical term: the plume and its ground image, and the mixing height's images in A to D."""
    gauss = lambda d: math.exp(-d * d / (2 * sz * sz))
    v = gauss(z - h) + gauss(z + h)
    if cls > 4 or mixing >= 10000:
        return v
    if sz / mixing >= 1.6:
        return 0.399 * sz / mixing
    for i in range(1, 101):
        image = 2 * i * mixing
        v += gauss(z - h - image) + gauss(z + h - image) + gauss(z - h + image) + gauss(z + h + image)
    return v


def settling_deposition(x, sz, speed, z, h, vs_cm, vd_cm):
    """(K, settling factor, deposition term) at downwind distance x."""
    vs, vd = vs_cm / 100, vd_cm / 100
    net = vd - vs / 2
    k = speed * sz * sz / (2 * x)
    settling = math.exp(-vs * (z - h) / (2 * k) - (sz * vs / k) ** 2 / 8)
    if net == 0:
        return k, settling, 0.0
    a = (h + z) / (math.sqrt(2) * sz) + sz * net / (math.sqrt(2) * k)
    deposition = (math.sqrt(2 * math.pi) * sz * net / k * math.exp(net * (h + z) / k + 0.5 * (sz * net / k) ** 2)
                  * math.erfc(a))
    return k, settling, min(2.0, deposition)


def phi(t):
    return 0.5 * math.erfc(-t / math.sqrt(2))


def road_across_wind(q, x, cls, speed, mixing, width, atim, z0, z, h, vs_cm=0.0, vd_cm=0.0, ends=None):
    """Micrograms/m3 at x metres downwind of a road straight across the wind;
    ends: the road's two ends along it, relative to the receptor (None: a long road)."""
    sz = sigma_z(x, cls, speed, width, atim, z0)[2]
    _, settling, deposition = settling_deposition(x, sz, speed, z, h, vs_cm, vd_cm)
    crosswind = 1.0
    if ends:
        sy = sigma_y(x, cls, atim, z0)
        crosswind = phi(ends[1] / sy) - phi(ends[0] / sy)
    return q / (math.sqrt(2 * math.pi) * speed * sz) * settling * (vertical(sz, z, h, mixing, cls) - deposition) * crosswind


def queue(cycle, red, lost, volume, lanes, saturation, arrival, idle):
    """The queue of a signal type 1 approach: its steps, in vehicles, metres and micrograms/m/s."""
    v = volume // lanes
    green = cycle - red
    capacity = math.trunc(saturation / cycle * (green - 2 - lost))
    vc = v / capacity
    band = 0 if vc <= 0.6 else 1 if vc <= 0.8 else 2
    g, x = green / cycle, min(vc, 1.0)
    d1 = 0.38 * cycle * (1 - g) ** 2 / (1 - g * x)
    d2 = 173 * x * x * ((x - 1) + math.sqrt((x - 1) ** 2 + 16 * x / capacity))
    pf = PROGRESSION_TYPE_1[band][arrival - 1]
    per_second = v / 3600
    vehicles = max((0.5 * red + (d1 + d2) * pf * 1.3) * per_second, red * per_second)
    length = 6 * vehicles
    if vc > 1:
        extra = (v - capacity) * 3 / 6
        vehicles, length = vehicles + extra, length + 6 * extra
    q = idle * 1e6 / 3600 / 6 * lanes * red / cycle
    return {"V": v, "c": capacity, "V/C": vc, "d1": d1, "d2": d2, "PF": pf,
            "QUEUE": vehicles, "Lq": length, "q": q}


# ---- the guide ----

def guide_text():
    return GUIDE.read_text()


def table_after(text, heading):
    """Header and rows (lists of cells) of the table whose header starts with heading."""
    start = text.index(heading)
    rows = []
    for line in text[start:].splitlines():
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not set("".join(cells)) <= set("-: "):
                rows.append(cells)
        elif rows:
            break
    return rows[0], rows[1:]


def deck_files(text, folder):
    return dict(re.findall(r"^```text " + folder + r"/(\S+)\n(.*?)^```$", text, re.M | re.S))


def run_deck(files, where):
    for name, body in files.items():
        (where / name).write_text(body)
    result = subprocess.run([str(TARNWICK)], cwd=where, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"the deck stopped: {result.stderr}")
    names = [line.split()[0] for line in files["tarnk.ctl"].splitlines() if line.strip()]
    return [where / name for name in names]


def hour_values(csv_path):
    """Per hour line of the CSV POS file: the receptor values."""
    lines = csv_path.read_text().splitlines()[7:]
    return [[float(v) for v in line.split(",")[5:]] for line in lines]


class WorkedNumbers(unittest.TestCase):
    def assert_printed(self, printed, value, label):
        decimals = len(printed.split(".")[1]) if "." in printed else 0
        self.assertEqual(printed, f"{value:.{decimals}f}", label)

    def test_site_spreads(self):
        text = guide_text()
        header, rows = table_after(text, "| Class | base")
        atim, z0 = 60.0, 100.0
        self.assertEqual(len(rows), 6)
        for cls, row in enumerate(rows, start=1):
            sz10k, sy1, exponent = site_spreads(cls, atim, z0)
            for printed, value in zip(row[4:], (sz10k, sy1, exponent)):
                self.assert_printed(printed, value, f"class {row[0]}")

    def test_valley_road_terms(self):
        header, rows = table_after(guide_text(), "| VS (cm/s) | VD (cm/s)")
        q = 1500 * 0.2 * GRAMS_PER_MILE_HOUR
        for row in rows:
            vs, vd, h = float(row[0]), float(row[1]), float(row[2])
            sz = sigma_z(20, 4, 1.5, 14, 60, 100)[2]
            k, settling, deposition = settling_deposition(20, sz, 1.5, 1.8, h, vs, vd)
            c = road_across_wind(q, 20, 4, 1.5, 800, 14, 60, 100, 1.8, h, vs, vd)
            for printed, value in zip(row[3:], (sz, k, settling, deposition, c)):
                self.assert_printed(printed, value, "|".join(row))

    def test_queue_steps(self):
        header, rows = table_after(guide_text(), "| Step | Station Rd")
        steps = queue(90, 50, 2.0, 1010, 2, 1600, 3, 150.0)
        printed = {row[0]: row[1] for row in rows}
        self.assertEqual(set(printed), set(steps))
        for name, value in steps.items():
            self.assert_printed(printed[name], value, name)

    def test_queue_width(self):
        header, rows = table_after(guide_text(), "| W (m) | s0 (m)")
        q = queue(90, 50, 2.0, 1010, 2, 1600, 3, 150.0)
        for row in rows:
            width = float(row[0])
            s0, _, sz = sigma_z(8, 4, 1.5, width, 60, 100)
            ppm = road_across_wind(q["q"], 8, 4, 1.5, 800, width, 60, 100, 1.8, 0.0,
                                   ends=(-q["Lq"] + 2, 2)) * CO_PPM
            for printed, value in zip(row[1:], (s0, sz, ppm)):
                self.assert_printed(printed, value, f"W {width}")


    def test_numbers_in_the_text(self):
        text = " ".join(guide_text().split())
        s0, bz, sz = sigma_z(20, 4, 1.5, 14, 60, 100)
        steps = queue(90, 50, 2.0, 1010, 2, 1600, 3, 150.0)
        sy8 = sigma_y(8, 4, 60, 100)
        cases = [
            (r"s0 = \(1\.8 \+ 0\.11 x 7 / 1\.5\) x 2\^0\.2 = (\S+) m", s0),
            (r"bz = ln\(468\.4 / 2\.657\) / ln\(10000 / 7\) = (\S+),", bz),
            (r"sz = 2\.657 x \(20 / 7\)\^0\.7120 = (\S+) m", sz),
            (r"sy = 0\.404 x 20\^0\.8505 = (\S+) m", sigma_y(20, 4, 60, 100)),
            (r"so q = (\S+) micrograms/m/s", 1500 * 0.2 * GRAMS_PER_MILE_HOUR),
            (r"sy = 0\.404 x 8\^0\.8505 = (\S+) m", sy8),
            (r"F = Phi\(2 / sy\) - Phi\(-41\.84 / sy\) with .*? F = (\S+),",
             phi(2 / sy8) - phi((2 - steps["Lq"]) / sy8)),
            (r"second end point \((\S+), 0\.00\)", -steps["Lq"]),
            (r"to (\S+) m west of it", steps["Lq"] - 2),
        ]
        for pattern, value in cases:
            self.assert_printed(re.search(pattern, text).group(1), value, pattern)


class WholeDecks(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def assert_rounds_alike(self, printed, hand, step):
        ticks = hand / step
        self.assertGreater(abs(ticks - math.floor(ticks) - 0.5) * step, MODEL_GAP * hand,
                           f"{hand} is too near a rounding boundary")
        self.assertAlmostEqual(printed, math.floor(ticks + 0.5) * step, delta=step / 100)

    def test_pm_bridge_with_settling_and_deposition(self):
        files = deck_files(guide_text(), "valley-bridge")
        self.assertEqual(len(files), 3)
        outputs = run_deck(files, self.dir)
        hours = hour_values(outputs[7])
        self.assertEqual(len(hours), 24)
        q = 1500 * 0.2 * GRAMS_PER_MILE_HOUR
        hand = road_across_wind(q, 20, 4, 1.5, 800, 14, 60, 100, 1.8, 6.0, 0.5, 1.0)
        self.assert_rounds_alike(hours[0][0], hand, 0.1)
        self.assertEqual([h[0] for h in hours[1:]], [0.0] * 23)  # calm hours

    def test_queue_approach(self):
        files = deck_files(guide_text(), "stop-line")
        self.assertEqual(len(files), 3)
        outputs = run_deck(files, self.dir)
        steps = queue(90, 50, 2.0, 1010, 2, 1600, 3, 150.0)
        row = next(line for line in outputs[6].read_text().splitlines() if "Station Rd eastbound queue" in line
                   and "*" in line)
        coordinates, variables = row.split("*")[1].split(), row.split("*")[2].split()
        self.assertAlmostEqual(-float(coordinates[2]), steps["Lq"], delta=0.01)
        self.assert_rounds_alike(float(variables[0]), steps["Lq"], 1.0)
        self.assert_rounds_alike(float(variables[-2]), steps["QUEUE"], 0.1)
        self.assertEqual(variables[-1], "NO")
        # The kerb receptor 2 m behind the stop line, 8 m downwind of the queue's centre line.
        hand = road_across_wind(steps["q"], 8, 4, 1.5, 800, 7, 60, 100, 1.8, 0.0,
                                ends=(-steps["Lq"] + 2, 2)) * CO_PPM
        self.assert_rounds_alike(hour_values(outputs[7])[0][0], hand, 0.1)


class HourlyCsvAsTheGuideSays(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = Path(cls.tmp.name) / "run"
        shutil.copytree(SOURCE_DIR / "examples" / "intersection", cls.dir)
        names = [line.split()[0] for line in (cls.dir / "tarnk.ctl").read_text().splitlines() if line.strip()]
        subprocess.run([str(TARNWICK)], cwd=cls.dir, capture_output=True, check=True)
        cls.csv = cls.dir / names[7]
        cls.main_input = (cls.dir / names[1]).read_text()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_example_asks_for_link_contributions(self):
        self.assertTrue(self.main_input.splitlines()[3].startswith("1 "))

    def test_one_line_per_hour_in_time_order(self):
        lines = self.csv.read_text().splitlines()
        self.assertTrue(lines[6].startswith("YYYY,MM,DD,HH,JDY,"))
        stamps = [tuple(int(v) for v in line.split(",")[3:5]) for line in lines[7:]]
        # Julian days 15 to 18 (record 2 of the example), hours 1 to 24 each.
        self.assertEqual(stamps, [(hour, day) for day in range(15, 19) for hour in range(1, 25)])

    def test_the_csv_module_recipe(self):
        text = guide_text()
        recipe = re.search(r"Python's own `csv` module.*?\n\n((?:    .*\n)+)", text).group(1)
        code = "\n".join(line[4:] for line in recipe.splitlines())
        hours = hour_values(self.csv)
        header = self.csv.read_text().splitlines()[6].split(",")[5:]
        expected = "".join(f"{name} {max(h[i] for h in hours)}\n" for i, name in enumerate(header))
        printed = io.StringIO()
        cwd = os.getcwd()
        os.chdir(self.dir)
        try:
            with contextlib.redirect_stdout(printed):
                exec(code.replace("hourly.csv", self.csv.name), {})
        finally:
            os.chdir(cwd)
        self.assertEqual(printed.getvalue(), expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
