"""The page of every receptor's hours, opened in a real browser.

The example deck is run, tarnwick-map --html writes its page, and headless
Chromium opens it: with a few lines of measuring script added to a copy (each
chart's drawn size and the number of points it draws, the marked hours, and
what a link from the list does to the map), as it is with scripts on and with
scripts off (a copy whose content policy lets no script run; the two
pictures compared pixel by pixel), and once for a
screenshot, kept as html_page_check.png in OUTPUT_DIR. Where Chromium is not
installed the test is skipped (status 77) and says why.

Usage: html_page_check.py TARNWICK TARNWICK_MAP SOURCE_DIR OUTPUT_DIR
"""

import html
import json
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

TARNWICK, MAP, SOURCE_DIR, OUTPUT_DIR = (Path(a).resolve() for a in sys.argv[1:5])
CHART_COLUMNS = 840  # the page's pixel columns per chart: at most two points each
BROWSER = next((shutil.which(b) for b in ("chromium", "chromium-browser") if shutil.which(b)), None)

MEASURE = """<script>
const charts = [...document.querySelectorAll('svg.hours')].map(svg => {
  const box = svg.getBoundingClientRect();
  return {width: box.width, height: box.height, points: svg.querySelector('polyline').points.numberOfItems,
          marked: svg.querySelectorAll('circle.highest').length, section: svg.closest('section').id};
});
const chosen = [...document.querySelectorAll('.receptor.chosen')].map(g => g.id);
const out = document.createElement('pre');
out.id = 'measurements';
out.textContent = JSON.stringify({charts, chosen});
document.body.append(out);
</script>"""


def png_pixels(path):
    """(width, height, rows of RGB(A) bytes joined) of an 8-bit PNG."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat = 8, b""
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, b"".join(rows)


def browse(profile, *args):
    flags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             f"--user-data-dir={profile}"]
    result = subprocess.run([BROWSER, *flags, *args], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    return result.stdout


class PageInABrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = Path(cls.tmp.name)
        cls.run_dir = base / "run"
        shutil.copytree(SOURCE_DIR / "examples" / "intersection", cls.run_dir)
        assert subprocess.run([str(TARNWICK), "--quiet"], cwd=cls.run_dir, capture_output=True).returncode == 0
        made = subprocess.run([str(MAP), "--html"], cwd=cls.run_dir, capture_output=True, text=True)
        assert made.returncode == 0, made.stderr
        cls.page = cls.run_dir / "tarnwick-map.html"
        cls.text = cls.page.read_text()
        cls.hours = 96
        cls.receptors = 12

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def profile(self):
        return tempfile.mkdtemp(dir=self.tmp.name)  # a new empty profile for each start

    def test_charts_as_drawn(self):
        measured = self.run_dir / "measured.html"
        measured.write_text(self.text.replace("</body>", MEASURE + "</body>"))
        dom = browse(self.profile(), "--dump-dom", measured.as_uri() + "#r4")
        found = re.search(r'<pre id="measurements">(.*?)</pre>', dom, re.S)
        self.assertIsNotNone(found, "the measuring script did not run")
        result = json.loads(html.unescape(found.group(1)))
        charts = result["charts"]
        self.assertEqual([c["section"] for c in charts], [f"r{i}" for i in range(1, self.receptors + 1)])
        for chart in charts:
            self.assertEqual((chart["width"], chart["height"]), (900, 200), chart["section"])
            # 96 hours fit the 840 columns: every hour is drawn, none twice.
            self.assertEqual(chart["points"], min(self.hours, 2 * CHART_COLUMNS), chart["section"])
            self.assertEqual(chart["marked"], 5, chart["section"])
        # A link to a receptor marks it on the map (the page's own script).
        self.assertEqual(result["chosen"], ["map-r4"])

    def test_readable_with_scripts_off(self):
        # Scripts off: a copy whose content policy lets no script run.
        off = self.run_dir / "scripts-off.html"
        off.write_text(self.text.replace('<meta charset="utf-8">', '<meta charset="utf-8">'
                                         '<meta http-equiv="Content-Security-Policy" content="script-src \'none\'">'))
        dom = browse(self.profile(), "--dump-dom", off.as_uri() + "#r4")
        self.assertNotIn("receptor chosen", dom)  # the script did not run
        self.assertEqual(len(re.findall(r'<section id="r\d+"', dom)), self.receptors)
        self.assertEqual(dom.count("<polyline"), self.receptors + 1)  # the charts and the map's series
        self.assertEqual(len(re.findall(r'<li><a href="#r\d+">', dom)), self.receptors)
        self.assertEqual(len(re.findall(r'<a href="#r\d+"><g class="receptor"', dom)), self.receptors)
        # It looks exactly as the page does with scripts on, and shows the
        # charts: their line colour (#b91c1c) is on the screen.
        # A busy machine can have headless Chromium take its picture before the
        # page is wholly painted (seen once in a CI run, part of a picture
        # blank): the pair is taken again, up to three times, and a
        # difference that stays in every pair is the page's own.
        size = "--window-size=1400,2400"
        with_scripts, without = self.run_dir / "with.png", self.run_dir / "without.png"
        for _ in range(3):
            browse(self.profile(), size, f"--screenshot={with_scripts}", self.page.as_uri())
            browse(self.profile(), size, f"--screenshot={without}", off.as_uri())
            drawn, undrawn = png_pixels(with_scripts), png_pixels(without)
            if undrawn == drawn:
                break
        self.assertTrue(undrawn == drawn, "the page with scripts off does not look as it does with them")
        self.assertGreater(drawn[2].count(bytes([0xb9, 0x1c, 0x1c])), 1000)

    def test_self_contained_and_light(self):
        # Nothing is fetched: no address but the SVG namespace, no file beside it.
        self.assertEqual(self.text.count("http"), self.text.count('xmlns="http://www.w3.org/2000/svg"'))
        self.assertNotRegex(self.text, r"\b(src|@import|url\((?!#))")
        script = re.findall(r"<script>(.*?)</script>", self.text, re.S)
        self.assertEqual(len(script), 1)
        self.assertLessEqual(len(script[0]), 400)
        self.assertEqual(sorted(p.name for p in self.run_dir.glob("tarnwick-map*")), ["tarnwick-map.html"])

    def test_screenshot_kept(self):
        shot = OUTPUT_DIR / "html_page_check.png"
        shot.unlink(missing_ok=True)
        browse(self.profile(), "--window-size=1400,2400", f"--screenshot={shot}", self.page.as_uri())
        self.assertGreater(shot.stat().st_size, 10000)


if __name__ == "__main__":
    if BROWSER is None:
        print("skipped: Chromium is not installed (make test-deps installs Debian's chromium)")
        sys.exit(77)
    OUTPUT_DIR.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=1)
