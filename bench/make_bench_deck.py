#!/usr/bin/env python3
"""Writes a large benchmark deck: 600 links (120 queue links), 60 receptors,
the leap year 2004 (8784 hours), tier 2 with three weekday patterns, the
link-contribution option 1 and about 5 % calm hours.

    make_bench_deck.py OUTDIR C|P [DAYS]

Deterministic: the same arguments always give the same files."""
import math
import os
import random
import sys

N_LINKS, N_QUEUE, N_RECEPTORS = 600, 120, 60
TYPES = ["AG", "AG", "AG", "BR", "FL", "DP"]


def link_geometry(rng):
    length = rng.uniform(50.0, 800.0)
    bearing = rng.uniform(0.0, 2.0 * math.pi)
    x1, y1 = rng.uniform(-1500.0, 1500.0), rng.uniform(-1500.0, 1500.0)
    x2, y2 = x1 + length * math.sin(bearing), y1 + length * math.cos(bearing)
    width = rng.uniform(7.0, min(30.0, length))
    kind = rng.choice(TYPES)
    height = {"AG": 0.0, "BR": rng.uniform(4.0, 8.0), "FL": rng.uniform(0.5, 4.0),
              "DP": -rng.uniform(2.0, 6.0)}[kind]
    return kind, x1, y1, x2, y2, height, width


def main_input(rng, mode, days):
    end_day = days  # Julian day of the last day in 2004
    month, day = 12, 31
    if days < 366:
        cumulative = [0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366]
        month = next(m for m in range(1, 13) if end_day <= cumulative[m])
        day = end_day - cumulative[month - 1]
    out = [f"'Benchmark deck {mode}: 600 links, 60 receptors' 60. 100. 0. 0. {N_RECEPTORS} 1.0 0",
           f"1 1 4 {month} {day} 4",
           "99999 4 99999 4",
           "1 1 'R'"]
    links = [link_geometry(rng) for _ in range(N_LINKS)]
    for i in range(N_RECEPTORS):
        kind, x1, y1, x2, y2, h, w = links[rng.randrange(N_LINKS)]
        t = rng.random()
        px, py = x1 + t * (x2 - x1), y1 + t * (y2 - y1)
        length = math.hypot(x2 - x1, y2 - y1)
        nx, ny = -(y2 - y1) / length, (x2 - x1) / length
        offset = (w / 2.0 + rng.uniform(5.0, 150.0)) * rng.choice((-1.0, 1.0))
        out.append(f"'Receptor {i + 1:02d}' {px + offset * nx:.2f} {py + offset * ny:.2f} {rng.uniform(1.5, 2.0):.1f}")
    out.append(f"2 {mode}")
    out.append("1 1 1 1 2 3 3")
    out.append(f"'Benchmark network' {N_LINKS}")
    for n, (kind, x1, y1, x2, y2, h, w) in enumerate(links, start=1):
        queue = n > N_LINKS - N_QUEUE
        out.append(f"{n} {2 if queue else 1}")
        record = f"'Link {n:03d}' '{kind}' {x1:.2f} {y1:.2f} {x2:.2f} {y2:.2f} {h:.2f} {w:.2f}"
        out.append(record + (f" {rng.randint(1, 3)}" if queue else ""))
    signals = {n: (rng.choice((60, 75, 90, 120)), rng.uniform(0.3, 0.55), rng.uniform(2.0, 4.0),
                   rng.randint(1600, 1900), rng.randint(1, 3), rng.randint(1, 5), rng.uniform(5.0, 20.0))
               for n in range(N_LINKS - N_QUEUE + 1, N_LINKS + 1)}
    volumes = {n: rng.uniform(200.0, 2500.0) for n in range(1, N_LINKS + 1)}
    for pattern, scale in ((1, 1.0), (2, 0.85), (3, 0.55)):
        for h in range(1, 25):
            shape = 0.15 + 0.85 * math.sin(math.pi * max(0, h - 5) / 19.0) ** 2
            out.append(f"{h} {0.5 + 0.5 * shape:.2f}")
            for n in range(1, N_LINKS + 1):
                vph = volumes[n] * shape * scale
                if n <= N_LINKS - N_QUEUE:
                    out.append(f"{n} {vph:.2f} {rng.uniform(2.0, 15.0):.2f}")
                else:
                    cycle, red_share, lost, sat, sig, arr, idle = signals[n]
                    approach = 0 if (h <= 4 and n % 7 == 0) else int(vph * 0.6)
                    out.append(f"{n} {cycle} {int(cycle * red_share)} {lost:.1f} {approach} {idle:.2f} {sat} {sig} {arr}")
    return "\n".join(out) + "\n"


def met_file(rng, days):
    out = ["99999 4 99999 4"]
    cumulative = [0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366]
    for jday in range(1, days + 1):
        month = next(m for m in range(1, 13) if jday <= cumulative[m])
        day = jday - cumulative[month - 1]
        for h in range(1, 25):
            calm = rng.random() < 0.05
            speed = rng.uniform(0.2, 0.95) if calm else rng.uniform(1.0, 10.0)
            cls = rng.randint(1, 7)
            rural = rng.uniform(50.0, 3000.0)
            out.append(f" 4{month:2d}{day:2d}{h:2d}{rng.uniform(0.0, 359.9):9.2f}{speed:9.2f}"
                       f"{rng.uniform(260.0, 300.0):6.1f}{cls:2d}{rural:7.1f}{rural * 0.9:7.1f}")
    return "\n".join(out) + "\n"


def main():
    outdir, mode = sys.argv[1], sys.argv[2]
    days = int(sys.argv[3]) if len(sys.argv) > 3 else 366
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(2004)
    with open(os.path.join(outdir, "bench.inp"), "w") as f:
        f.write(main_input(rng, mode, days))
    with open(os.path.join(outdir, "bench.met"), "w") as f:
        f.write(met_file(random.Random(366), days))
    with open(os.path.join(outdir, "tarnk.ctl"), "w") as f:
        f.write("bench.msg\nbench.inp\nbench.met\nbench1.tmp\nbench2.tmp\nbench.out\nbench.lnk\nbench.csv\n")


if __name__ == "__main__":
    main()
