#!/usr/bin/env python3
"""Writes the example deck: a signalised crossing of Harbour Road (east-west)
and Elm Street (north-south), four days of January 2024, tier 2 traffic with a
weekday and a weekend pattern. Deterministic: run it again for the same files."""
import math

free_links = [
    (1, "Harbour Rd eastbound through", (-400.0, -5.0), (400.0, -5.0), 11.0),
    (2, "Harbour Rd westbound through", (400.0, 5.0), (-400.0, 5.0), 11.0),
    (3, "Elm St northbound through", (5.0, -400.0), (5.0, 400.0), 11.0),
    (4, "Elm St southbound through", (-5.0, 400.0), (-5.0, -400.0), 11.0),
]
# Queue links start at the stop line and run upstream.
queue_links = [
    (5, "Harbour Rd eastbound approach queue", (-14.0, -5.0), (-220.0, -5.0), 7.0, 2),
    (6, "Harbour Rd westbound approach queue", (14.0, 5.0), (220.0, 5.0), 7.0, 2),
    (7, "Elm St northbound approach queue", (5.0, -14.0), (5.0, -180.0), 7.0, 2),
    (8, "Elm St southbound approach queue", (-5.0, 14.0), (-5.0, 180.0), 7.0, 2),
]
receptors = [
    ("NE corner", 16.0, 16.0), ("NW corner", -16.0, 16.0),
    ("SE corner", 16.0, -16.0), ("SW corner", -16.0, -16.0),
    ("Harbour Rd north kerb east", 60.0, 13.0), ("Harbour Rd south kerb east", 60.0, -13.0),
    ("Harbour Rd north kerb west", -60.0, 13.0), ("Harbour Rd south kerb west", -60.0, -13.0),
    ("Elm St east kerb north", 13.0, 60.0), ("Elm St west kerb north", -13.0, 60.0),
    ("Elm St east kerb south", 13.0, -60.0), ("Elm St west kerb south", -13.0, -60.0),
]

# Daily traffic shape (share of the peak hour), hour ending 1..24.
shape = [0.08, 0.05, 0.04, 0.04, 0.07, 0.20, 0.55, 0.95, 1.00, 0.75, 0.65, 0.70,
         0.72, 0.70, 0.72, 0.85, 0.98, 1.00, 0.80, 0.55, 0.40, 0.30, 0.20, 0.12]


def main_input():
    out = []
    out.append("'Harbour Rd & Elm St intersection, CO hot-spot study'  60. 108. 0. 0. 12 1.0 0")
    out.append("1 15 24  1 18 24")
    out.append("14735 24 14735 24")
    out.append("1 1 'U'")
    for name, x, y in receptors:
        out.append(f"'{name}' {x:.1f} {y:.1f} 1.8")
    out.append("2 C")
    out.append("1 1 1 1 1 2 2")
    out.append(f"'January weekday and weekend traffic' {len(free_links) + len(queue_links)}")
    for n, desc, (x1, y1), (x2, y2), w in free_links:
        out.append(f"{n} 1")
        out.append(f"'{desc}' 'AG' {x1:.1f} {y1:.1f} {x2:.1f} {y2:.1f} 0.0 {w:.1f}")
    for n, desc, (x1, y1), (x2, y2), w, lanes in queue_links:
        out.append(f"{n} 2")
        out.append(f"'{desc}' 'AG' {x1:.1f} {y1:.1f} {x2:.1f} {y2:.1f} 0.0 {w:.1f} {lanes}")
    for pattern, peak in ((1, 1.0), (2, 0.6)):
        for h in range(1, 25):
            f = shape[h - 1] * peak
            out.append(f"{h} {1.0 + 0.8 * f:.2f}")
            for n, *_ in free_links:
                vph = (1400.0 if n <= 2 else 900.0) * f
                out.append(f"{n} {vph:.1f} {7.5 + 2.0 * (1.0 - f):.2f}")
            for n, *_ in queue_links:
                approach = int((1100 if n <= 6 else 700) * f)
                red = 40 if n <= 6 else 50
                out.append(f"{n} 90 {red} 2.0 {approach} 45.0 1600 1 3")
    return "\n".join(out) + "\n"


def met_file():
    out = ["14735 24 14735 24"]
    # Starts on 14 January so the run's first hour is searched for.
    for day in range(14, 19):
        for h in range(1, 25):
            k = (day - 14) * 24 + h
            wd = (200.0 + 35.0 * math.sin(k / 7.0) + 12.0 * h) % 360.0
            night = h <= 6 or h >= 21
            ws = 0.6 if (night and k % 9 in (0, 1, 2)) else 1.2 + 3.0 * abs(math.sin(k / 5.0))
            cls = 6 if night else (4 if h in (7, 8, 19, 20) else 3)
            mix = 300.0 if night else 1200.0
            out.append(f"{24:2d}{1:2d}{day:2d}{h:2d}{wd:9.2f}{ws:9.2f}{272.0:6.1f}{cls:2d}{mix:7.1f}{mix * 0.8:7.1f}")
    return "\n".join(out) + "\n"


control = """message.out
intersection.inp
intersection.met
work1.tmp
work2.tmp
intersection.out
intersection.lnk
intersection.csv
"""

open("intersection.inp", "w").write(main_input())
open("intersection.met", "w").write(met_file())
open("tarnk.ctl", "w").write(control)
