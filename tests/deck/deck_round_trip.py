"""The crossroads example from GeoJSON to a picture: tarnwick-deck writes the
deck, tarnwick runs it and tarnwick-map draws it (both with -C on the deck
folder, as a batch script would). Its results are compared with those of a
deck of the same site written here by hand, in metres, from the site's plan:
every hourly value and every highest value of the report agree within 0.1.

Usage: deck_round_trip.py TARNWICK_DECK TARNWICK TARNWICK_MAP SOURCE_DIR
"""

import csv
import math
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TARNWICK_DECK, TARNWICK, TARNWICK_MAP, SOURCE_DIR = (Path(a) for a in sys.argv[1:5])
EXAMPLE = SOURCE_DIR / "examples" / "crossroads-geojson"

# The site's plan in metres east and north of the crossing, as an engineer
# would draw it: (name, kind, width, base traffic, vertices).
FREE = [
    ("Harbour Rd eastbound", 11.0, (1400.0, 7.5), [(-400, -5), (0, -5), (400, -5)]),
    ("Harbour Rd westbound", 11.0, (1400.0, 7.5), [(400, 5), (-400, 5)]),
    ("Elm St northbound", 11.0, (900.0, 7.5), [(5, -400), (5, 400)]),
    ("Elm St southbound", 11.0, (900.0, 7.5), [(-5, 400), (-5, -400)]),
    ("Mill Lane", 8.0, (300.0, 8.0), [(30, 60), (90, 130), (180, 170), (300, 190)]),
]
QUEUES = [  # stop line first; cycle, red, approach volume
    ("Harbour Rd eastbound queue", [(-14, -5), (-220, -5)], 90, 40, 1100),
    ("Harbour Rd westbound queue", [(14, 5), (220, 5)], 90, 40, 1100),
    ("Elm St northbound queue", [(5, -14), (5, -180)], 90, 50, 700),
    ("Elm St southbound queue", [(-5, 14), (-5, 180)], 90, 50, 700),
]
RECEPTORS = [
    ("NE corner", 16, 16), ("NW corner", -16, 16), ("SE corner", 16, -16), ("SW corner", -16, -16),
    ("Harbour Rd north kerb east", 60, 13), ("Harbour Rd south kerb west", -60, -13),
    ("Elm St east kerb north", 13, 60), ("Elm St west kerb south", -13, -60), ("Mill Lane school", 120, 170),
]
CONTROL = ["message.out", "hand.inp", "crossroads.met", "work1.tmp", "work2.tmp", "hand.out", "hand.lnk", "hand.csv"]


def table(name, value):
    """(road, pattern, hour) -> the value column of one of the example's tables."""
    with open(EXAMPLE / name, newline="") as f:
        return {(r["link"], int(r["pattern"]), int(r["hour"])): r[value] for r in csv.DictReader(f)}


def hand_deck():
    factors = table("traffic.csv", "factor")
    reds = table("signals.csv", "red")
    lines = ["'Harbour Rd & Elm St crossroads, CO hot-spot study' 60. 108. 0. 0. 9 1.0 0",
             "1 15 2024 1 18 2024", "14735 24 14735 24", "1 1 'U'"]
    lines += [f"'{name}' {x} {y} 1.8" for name, x, y in RECEPTORS]
    lines += ["2 C", "1 1 1 1 1 2 2"]
    links = []
    for name, width, traffic, vertices in FREE:
        pieces = list(zip(vertices, vertices[1:]))
        for k, (a, b) in enumerate(pieces, start=1):
            links.append((name, f"{name} {k}" if len(pieces) > 1 else name, 1, a, b, width, traffic))
    for name, (a, b), cycle, red, volume in QUEUES:
        links.append((name, name, 2, a, b, 7.0, (cycle, red, volume)))
    lines.append(f"'January weekday and weekend traffic' {len(links)}")
    for n, (_, label, kind, a, b, width, _) in enumerate(links, start=1):
        lines.append(f"{n} {kind}")
        lines.append(f"'{label}' 'AG' {a[0]} {a[1]} {b[0]} {b[1]} 0.0 {width}" + (" 2" if kind == 2 else ""))
    for pattern in (1, 2):
        for hour in range(1, 25):
            lines.append(f"{hour} 1.0")
            for n, (road, _, kind, _, _, _, traffic) in enumerate(links, start=1):
                factor = float(factors[(road, pattern, hour)])
                if kind == 1:
                    vph, ef = traffic
                    lines.append(f"{n} {vph * factor:.2f} {ef}")
                else:
                    cycle, red, volume = traffic
                    red = int(reds.get((road, pattern, hour), red))
                    lines.append(f"{n} {cycle} {red} 2.0 {math.floor(volume * factor + 0.5)} 45.0 1600 1 3")
    return "\n".join(lines) + "\n"


def run(program, cwd, *args):
    result = subprocess.run([str(program), *map(str, args)], cwd=cwd, capture_output=True, text=True)
    assert result.returncode == 0, f"{program.name} {args}: {result.stdout}{result.stderr}"
    return result.stdout


def hourly_columns(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    header, hours = rows[6], rows[7:]
    return {name.strip(): [float(row[5 + i]) for row in hours] for i, name in enumerate(header[5:])}


def highest_values(report):
    """Every number of the report's highest-value rows (MAX+BKG, MAX) in order."""
    values = []
    section = report[report.index("Model Results"):]
    for line in section.splitlines():
        words = line.split("*", 1)
        if len(words) == 2 and words[0].strip() in ("MAX+BKG", "MAX"):
            values += [float(v) for v in words[1].split()]
    return values


class CrossroadsFromGeoJson(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = Path(cls.tmp.name)
        cls.deck = root / "deck"
        cls.deck_output = run(TARNWICK_DECK, root, "-s", EXAMPLE / "run.json", "--traffic", EXAMPLE / "traffic.csv",
                              "--signals", EXAMPLE / "signals.csv", "-o", cls.deck, EXAMPLE / "crossroads.geojson")
        cls.console = run(TARNWICK, root, "-C", "deck")
        cls.map_output = run(TARNWICK_MAP, root, "-C", "deck")
        cls.hand = root / "hand"
        cls.hand.mkdir()
        (cls.hand / "hand.inp").write_text(hand_deck())
        (cls.hand / "tarnk.ctl").write_text("\n".join(CONTROL) + "\n")
        shutil.copy(EXAMPLE / "crossroads.met", cls.hand)
        run(TARNWICK, root, "-C", "hand")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_deck_runs_to_its_end_and_is_drawn(self):
        self.assertIn("12 links, 9 receptors, tier 2", self.deck_output)
        self.assertTrue(self.console.rstrip().endswith("Program terminated normally"))
        picture = (self.deck / "tarnwick-map.svg").read_text()
        self.assertIn("Mill Lane school", picture)

    def test_every_hour_agrees_with_the_hand_written_deck(self):
        generated = hourly_columns(self.deck / "crossroads.csv")
        hand = hourly_columns(self.hand / "hand.csv")
        self.assertEqual(list(generated), [name for name, _, _ in RECEPTORS])
        self.assertEqual(list(generated), list(hand))
        for name in generated:
            self.assertEqual(len(generated[name]), 4 * 24)
            for got, expected in zip(generated[name], hand[name]):
                self.assertAlmostEqual(got, expected, delta=0.1, msg=name)

    def test_highest_values_agree_with_the_hand_written_deck(self):
        generated = highest_values((self.deck / "crossroads.out").read_text())
        hand = highest_values((self.hand / "hand.out").read_text())
        self.assertGreater(len(generated), 0)
        self.assertEqual(len(generated), len(hand))
        for got, expected in zip(generated, hand):
            self.assertAlmostEqual(got, expected, delta=0.1)

    def test_side_file_maps_links_back_to_the_roads(self):
        import json
        key = json.loads((self.deck / "tarnwick-deck.json").read_text())
        self.assertEqual(key["origin"], {"longitude": 13.405, "latitude": 52.52})
        self.assertEqual([link["name"] for link in key["links"]][5:8], ["Mill Lane 1", "Mill Lane 2", "Mill Lane 3"])
        self.assertEqual({link["road"] for link in key["links"][5:8]}, {"Mill Lane"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
