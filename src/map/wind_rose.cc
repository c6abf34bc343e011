/*
 * Draws a wind rose as SVG from hours already counted by sector and speed band. The largest sector
 * sets the scale: its share of all hours decides the ring step, the number of rings and so the
 * pixels per per cent. Each petal is then stacked outward from the centre, slowest band first.
 * Shares are taken of all hours, calm ones included, so the petals add up to less than 100 per
 * cent when there are calms, and the key states how many were left out.
 */
#include "map/wind_rose.h"

#include <algorithm>
#include <cmath>

#include "format/decimal_number.h"
#include "map/svg_text.h"
#include "tables/met_tallies.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kBandNames[kWindSpeedBands] = {"1-2 m/s", "2-3 m/s", "3-5 m/s", "5-8 m/s", "8 m/s and above"};
constexpr const char* kBandColours[kWindSpeedBands] = {"#c7e9f1", "#7fcdbb", "#41b6c4", "#1d91c0", "#253494"};
constexpr double kRadius = 95;  // pixels of the longest petal

// A point at `radius` pixels from the centre toward the compass bearing.
Point onBearing(Point centre, double bearing, double radius) {
  // Bearings run clockwise from north while SVG's y grows downward: 0 degrees subtracts the full
  // radius from y, and 90 degrees adds it to x.
  const double a = bearing * kPi / 180;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// One band of a petal: the ring between two radii over the sector's middle 80 per cent.
void drawPetalBand(std::ostream& svg, Point c, int sector, double inner, double outer, const char* colour) {
  // Sectors are 22.5 degrees apart and half is 9, so sector 4 (middle 90) spans 81 to 99 and
  // leaves a gap to its neighbours.
  const double middle = sector * 22.5, half = 22.5 * 0.4;
  const Point a = onBearing(c, middle - half, inner), b = onBearing(c, middle - half, outer);
  const Point d = onBearing(c, middle + half, outer), e = onBearing(c, middle + half, inner);
  // The outline runs out along one side, clockwise over the outer arc (sweep 1), in along the
  // other side and back over the inner arc (sweep 0). For the innermost band the inner radius is 0
  // and both inner points fall on the centre, which makes a wedge.
  svg << "<path d=\"M" << fixed(a.x, 1) << "," << fixed(a.y, 1) << " L" << fixed(b.x, 1) << "," << fixed(b.y, 1)
      << " A" << fixed(outer, 1) << "," << fixed(outer, 1) << " 0 0 1 " << fixed(d.x, 1) << "," << fixed(d.y, 1)
      << " L" << fixed(e.x, 1) << "," << fixed(e.y, 1) << " A" << fixed(inner, 1) << "," << fixed(inner, 1)
      << " 0 0 0 " << fixed(a.x, 1) << "," << fixed(a.y, 1) << " Z\" fill=\"" << colour
      << "\" stroke=\"#ffffff\" stroke-width=\"0.5\"/>\n";
}

// A round share of all hours for the rings: 2, 5, 10 ... per cent.
double ringStep(double largestShare) {
  // The first step that needs at most four rings wins: for 13 per cent, 1 and 2 would need more,
  // and 5 gives 2.6. A share of 100 is still settled by 25.
  for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0})
    if (largestShare / step <= 4) return step;
  return 50.0;
}

}  // namespace

void drawWindRose(std::ostream& svg, Point at, const WindRoseHours& w) {
  svg << "<g class=\"wind-rose\">\n<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(at.y)
      << "\" font-size=\"14\" font-weight=\"bold\">Winds of the run period, by the direction they came from</text>\n";
  // Leaving here also keeps the divisions by w.hours below from dividing by zero.
  if (!w.read || w.hours == 0) {
    svg << "<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(at.y + 20)
        << "\" font-size=\"11\" fill=\"#4b5563\">the met data file's hours of the run period could not be read</text>\n"
        << "</g>\n";
    return;
  }
  const Point c{at.x + kRadius + 20, at.y + 28 + kRadius + 14};
  int largest = 0;
  for (const auto& sector : w.bySectorAndBand) {
    int total = 0;
    for (int n : sector) total += n;
    largest = std::max(largest, total);
  }
  const double largestShare = 100.0 * largest / w.hours;
  // The floor of 1 per cent matters when every hour is calm: largest is then 0, and without it
  // there would be no rings and a division by zero in pixelsPerShare.
  const double step = ringStep(std::max(largestShare, 1.0));
  // Rounding up puts the outermost ring at or beyond the longest petal. With 13 per cent and a
  // step of 5 there are 3 rings; the last stands for 15 per cent at 95 pixels, or about 6.3 pixels
  // per cent.
  const double rings = std::ceil(std::max(largestShare, 1.0) / step);
  const double pixelsPerShare = kRadius / (rings * step);
  for (int ring = 1; ring <= rings; ++ring) {
    const double r = ring * step * pixelsPerShare;
    svg << "<circle cx=\"" << fixed(c.x, 1) << "\" cy=\"" << fixed(c.y, 1) << "\" r=\"" << fixed(r, 1)
        << "\" fill=\"none\" stroke=\"#cbd5e1\" stroke-width=\"0.8\"/>\n<text x=\"" << fixed(c.x + 3, 1)
        << "\" y=\"" << fixed(c.y - r - 2, 1) << "\" font-size=\"9\" fill=\"#64748b\">" << fixed(ring * step, 0)
        << "%</text>\n";
  }
  for (int s = 0; s < 16; ++s) {
    // Each band starts where the last drawn one ended, so the petal's full length is the sector's
    // total share; empty bands take no length.
    double inner = 0;
    for (int b = 0; b < kWindSpeedBands; ++b) {
      const int n = w.bySectorAndBand[s][b];
      if (n == 0) continue;
      const double outer = inner + 100.0 * n / w.hours * pixelsPerShare;
      drawPetalBand(svg, c, s, inner, outer, kBandColours[b]);
      inner = outer;
    }
  }
  // Every fourth sector is a main compass point: 0, 90, 180 and 270 degrees, 10 pixels outside the
  // last ring.
  for (int s = 0; s < 16; s += 4) {
    const Point p = onBearing(c, s * 22.5, kRadius + 10);
    svg << "<text x=\"" << fixed(p.x, 1) << "\" y=\"" << fixed(p.y + 4, 1)
        << "\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\">" << windSectorName(s) << "</text>\n";
  }
  // The key of the speed bands, and the calm hours the petals leave out.
  const double keyX = at.x + 2 * kRadius + 60;
  double y = at.y + 40;
  // y is moved on by the loop header and used again after it: five bands leave it 100 pixels
  // lower, where the calm text begins.
  for (int b = 0; b < kWindSpeedBands; ++b, y += 20)
    svg << "<rect x=\"" << fixed(keyX, 1) << "\" y=\"" << fixed(y - 10, 1) << "\" width=\"14\" height=\"12\" fill=\""
        << kBandColours[b] << "\"/>\n<text x=\"" << fixed(keyX + 20, 1) << "\" y=\"" << fixed(y, 1)
        << "\" font-size=\"11\">" << kBandNames[b] << "</text>\n";
  const double calmShare = 100.0 * w.calmHours / w.hours;
  svg << "<text class=\"calm-hours\" x=\"" << fixed(keyX, 1) << "\" y=\"" << fixed(y + 10, 1)
      << "\" font-size=\"11\">calm (below 1 m/s):</text>\n<text x=\"" << fixed(keyX, 1) << "\" y=\""
      << fixed(y + 25, 1) << "\" font-size=\"11\">" << w.calmHours << " of " << w.hours << " hours ("
      << fixed(calmShare, 1) << "%),</text>\n<text x=\"" << fixed(keyX, 1) << "\" y=\"" << fixed(y + 40, 1)
      << "\" font-size=\"11\">not in the petals</text>\n";
  svg << "<text x=\"" << fixed(keyX, 1) << "\" y=\"" << fixed(y + 62, 1)
      << "\" font-size=\"10\" fill=\"#4b5563\">rings: share of all hours</text>\n</g>\n";
}
