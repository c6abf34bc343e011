#!/usr/bin/env python3
"""tarnwick-met as a user runs it.

1. A year of made-up observations (knots, degrees C, oktas, a ceiling in feet
   or none, the year's last hour written as the next year's T00:00, two
   missing hours filled) is written into a met data file and read back by
   tarnwick --check: every hour of the year found, and as many calm hours as
   the observations give (below 1 m/s: 0 and 1 knot).
2. The user guide's path: the example observations written into the first
   deck's met file, and the deck checked and run with it.
3. The example deck's met file, taken back to observations (directions turned
   back to "from"), is written again: the same hourly records byte for byte,
   the same header by value.
"""
import datetime
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

MET, TARNWICK = (str(pathlib.Path(p).resolve()) for p in sys.argv[1:3])
SOURCE = pathlib.Path(sys.argv[3])
faults = []


def check(ok, what):
    if not ok:
        faults.append(what)


def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True)


def year_read_back(folder: pathlib.Path):
    rng = random.Random(29)
    start = datetime.datetime(2023, 1, 1, 1)
    rows = ["time,wind_from_deg,wind_speed_kt,temperature_c,cloud_oktas,ceiling_ft"]
    speeds = []  # the speed of every hour of the file, in knots, filled hours included
    missing = {datetime.datetime(2023, 5, 3, 7), datetime.datetime(2023, 5, 3, 8)}
    for h in range(8760):
        t = start + datetime.timedelta(hours=h)
        if t in missing:
            speeds.append(speeds[-1])  # carried forward
            continue
        knots = rng.choice([0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15])
        speeds.append(knots)
        ceiling = rng.choice(["none", "2500", "9000", "20000"])
        when = t.strftime("%Y-%m-%dT%H:%M")  # 2024-01-01T00:00 is the last hour of 2023
        rows.append(f"{when},{rng.randrange(0, 361)},{knots},{rng.uniform(-15, 30):.1f},{rng.randrange(0, 10)},{ceiling}")
    (folder / "obs.csv").write_text("\n".join(rows) + "\n")
    result = run([MET, "-o", str(folder / "year.met"), "--surface-station", "14735", "--upper-air-station", "14735",
                  "--lat", "42.75", "--lon", "-73.8", "--utc-offset", "-5", "--fill-gaps", "2",
                  "--mixing-height-rural-m", ",".join(str(300 + 50 * h) for h in range(24)),
                  "--mixing-height-urban-m", "800", str(folder / "obs.csv")])
    check(result.returncode == 0, f"tarnwick-met on a year: status {result.returncode}: {result.stderr}")
    check("filled 2 missing hours, ending 2023-05-03T07:00 to 2023-05-03T08:00" in result.stderr,
          f"the filled hours are not told: {result.stderr!r}")
    calm = sum(1 for k in speeds if k <= 1)
    check(f"Calm hours:    {calm} " in result.stdout, f"summary without {calm} calm hours: {result.stdout}")
    check("8760 stability classes by Turner's method" in result.stdout, "Turner's method not said for 8760 hours")
    (folder / "main.inp").write_text(
        "'A year of made-up observations' 60. 100. 0. 0. 1 1.0 0\n"
        "1 1 23 12 31 23\n"
        "14735 2023 14735 2023\n"
        "0 1 'R'\n"
        "'Kerb' 0. 20. 1.8\n"
        "1 C\n"
        "1 1 1 1 1 1 1\n"
        "'Every hour' 1\n"
        "1 1\n"
        "'Road' 'AG' -500. 0. 500. 0. 0. 10.\n"
        "1 0.0\n"
        "1 1000.0 10.0\n")
    (folder / "tarnk.ctl").write_text("msg.out\nmain.inp\nyear.met\nwork1.tmp\nwork2.tmp\nreport.out\nlinks.out\nseries.csv\n")
    result = run([TARNWICK, "-C", str(folder), "--check"])
    check(result.returncode == 0, f"tarnwick --check: status {result.returncode}: {result.stdout}{result.stderr}")
    expected = f"Met data:    8760 hours found, {calm} calm (wind speed below 1 m/s)"
    check(expected in result.stdout, f"tarnwick --check does not say '{expected}':\n{result.stdout}")


def deck_round_trip(folder: pathlib.Path):
    met = (SOURCE / "examples" / "intersection" / "intersection.met").read_text()
    lines = met.splitlines()
    header = lines[0].split()
    rows = ["date,hour,wind_from_deg,wind_speed_ms,temperature_k,stability,mixing_height_rural_m,mixing_height_urban_m"]
    for line in lines[1:]:
        year, month, day, hour = (int(line[i:i + 2]) for i in (0, 2, 4, 6))
        toward = float(line[8:17])
        fields = [line[17:26], line[26:32], line[32:34], line[34:41], line[41:48]]
        rows.append(f"{2000 + year}-{month:02d}-{day:02d},{hour},{(toward + 180) % 360:.2f}," +
                    ",".join(f.strip() for f in fields))
    (folder / "obs.csv").write_text("\r\n".join(rows) + "\r\n")
    keys = ["surface_station", "surface_year", "upper_air_station", "upper_air_year"]
    (folder / "station.txt").write_text("# the example deck's stations\n" +
                                        "".join(f"{k} = {v}\n" for k, v in zip(keys, header)))
    result = run([MET, "-s", str(folder / "station.txt"), "-o", str(folder / "again.met"), str(folder / "obs.csv")])
    check(result.returncode == 0, f"round trip: status {result.returncode}: {result.stderr}")
    again = (folder / "again.met").read_text().split("\n")
    check(again[0].split() == header, f"round trip header {again[0]!r}, not {lines[0]!r}")
    check("\n".join(again[1:]) == "\n".join(lines[1:]) + "\n", "round trip: the hourly records differ")


def guide_path(folder: pathlib.Path):
    shutil.copytree(SOURCE / "examples" / "first-road", folder, dirs_exist_ok=True)
    for name in ("observations.csv", "station.txt"):
        shutil.copy(SOURCE / "examples" / "met-station" / name, folder)
    result = run([MET, "-s", "station.txt", "-o", "road.met", "observations.csv"], cwd=folder)
    check(result.returncode == 0, f"the example observations: status {result.returncode}: {result.stderr}")
    check("Hours:         96, the first ending 2025-06-01T01:00, the last ending 2025-06-04T24:00" in result.stdout,
          f"the example's summary: {result.stdout}")
    result = run([TARNWICK, "-C", str(folder)])
    check(result.returncode == 0 and "Program terminated normally" in result.stdout,
          f"the first deck with the example's met file: status {result.returncode}: {result.stdout}{result.stderr}")


with tempfile.TemporaryDirectory() as work:
    for name, test in (("year", year_read_back), ("guide", guide_path), ("round", deck_round_trip)):
        folder = pathlib.Path(work) / name
        folder.mkdir()
        test(folder)

for fault in faults:
    print(fault)
print("met file check:", "FAILED" if faults else "passed")
sys.exit(1 if faults else 0)
