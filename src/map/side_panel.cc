/*
 * Writes the parts beside the map as SVG: the colour legend, the key to the link styles and a
 * small picture of the whole site. They share the caller's ColourScale, so a receptor has the same
 * colour in the overview as on the legend's bar. drawLegend returns how far down it reached,
 * because its height depends on the title and the limit. drawOverview fits its own view and uses
 * the main view just to frame the part that one covers.
 */
#include <algorithm>
#include <cmath>

#include "format/decimal_number.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

// Finds the fewest decimals, up to six, that write the step without loss: 0.25 fails as 0.25 and
// as 2.5, then passes as 25, so the answer is 2. The tolerance absorbs binary rounding, without
// which a step such as 0.1 could seem to need more digits.
int decimalsFor(double step) {
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  return decimals;
}

}  // namespace

// Needs scale.hi above scale.lo by whole steps, since both the range and the number of steps are
// divisors. The result is the y of the lowest text baseline, or a little below it when a limit
// line is written.
double drawLegend(std::ostream& svg, Point at, double width, const ColourScale& scale, const SiteMap& site) {
  constexpr double kBarHeight = 16;
  const ShownStatistic& shown = site.shown;
  // A title too long for the panel's width goes on two lines.
  const std::string rest = " at each receptor (" + site.unit + ")";
  const bool twoLines = textWidth(shown.title + rest, 14) > width;
  svg << "<g class=\"legend\">\n<text class=\"legend-title\" x=\"" << sixDigitText(at.x) << "\" y=\""
      << sixDigitText(at.y) << "\" font-size=\"14\" font-weight=\"bold\">" << xmlEscape(shown.title)
      << (twoLines ? "" : xmlEscape(rest)) << "</text>\n";
  if (twoLines) {
    // The point is a copy, so moving it down shifts the rest of the legend and leaves the caller's
    // point alone.
    at.y += 17;
    svg << "<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(at.y)
        << "\" font-size=\"14\" font-weight=\"bold\">" << xmlEscape(rest.substr(1)) << "</text>\n";
  }
  svg << "<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(at.y + 17)
      << "\" font-size=\"11\" fill=\"#4b5563\">"
      << (shown.change              ? "blue: lower in B, red: higher in B"
          : site.backgroundIncluded ? "links plus background"
                                    : "links only, background excluded")
      << "; the value is printed beside each receptor</text>\n";
  // The bar below refers to this id, which must stay unique within the whole SVG document.
  svg << "<defs><linearGradient id=\"scale\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">\n";
  // SVG blends linearly between stops, so nine samples follow a scale whose colours do not change
  // evenly. From -4 to 4, stop 4 has the colour of 0 at offset 0.500.
  for (int i = 0; i <= 8; ++i) {
    const double v = scale.lo + (scale.hi - scale.lo) * i / 8;
    svg << "<stop offset=\"" << fixed(i / 8.0, 3) << "\" stop-color=\"" << colourAt(scale, v) << "\"/>\n";
  }
  svg << "</linearGradient></defs>\n";
  const double top = at.y + 28;
  svg << "<rect x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(top) << "\" width=\"" << sixDigitText(width)
      << "\" height=\"" << sixDigitText(kBarHeight) << "\" fill=\"url(#scale)\" stroke=\"#6b7280\"/>\n";
  const int decimals = decimalsFor(scale.step);
  // Rounded rather than cut off: 0.3 / 0.1 comes out just under 3 in binary, and truncation would
  // lose the last tick.
  const int ticks = static_cast<int>(std::lround((scale.hi - scale.lo) / scale.step));
  for (int i = 0; i <= ticks; ++i) {
    const double x = at.x + width * i / ticks;
    svg << "<line x1=\"" << fixed(x, 1) << "\" y1=\"" << sixDigitText(top + kBarHeight) << "\" x2=\"" << fixed(x, 1)
        << "\" y2=\"" << sixDigitText(top + kBarHeight + 5) << "\" stroke=\"#374151\"/>\n<text x=\"" << fixed(x, 1)
        << "\" y=\"" << sixDigitText(top + kBarHeight + 18) << "\" font-size=\"11\" text-anchor=\"middle\">"
        << fixed(scale.lo + scale.step * i, decimals) << "</text>\n";
  }
  double bottom = top + kBarHeight + 18;
  if (shown.limited) {
    // A limit off the scale is marked at the nearer end: 35 on a scale from 0 to 20 gives 1.75,
    // held to 1.
    const double fraction = std::clamp((shown.limit - scale.lo) / (scale.hi - scale.lo), 0.0, 1.0);
    const double x = at.x + width * fraction;
    int above = 0;
    // Strictly above, so a receptor exactly at the limit is not counted. The count uses the shown
    // values, which must be set before the legend is drawn.
    for (const MapReceptor& r : site.receptors) above += r.value > shown.limit;
    svg << "<g class=\"limit\"><line x1=\"" << fixed(x, 1) << "\" y1=\"" << sixDigitText(top - 5) << "\" x2=\""
        << fixed(x, 1) << "\" y2=\"" << sixDigitText(top + kBarHeight + 5)
        << "\" stroke=\"#111827\" stroke-width=\"3\"/>\n<text x=\"" << sixDigitText(at.x) << "\" y=\""
        << sixDigitText(bottom + 18) << "\" font-size=\"12\">black mark: the limit of "
        << fixed(shown.limit, std::max(2, decimalsFor(shown.limit))) << " " << xmlEscape(site.unit)
        << "; ringed: " << above << (above == 1 ? " receptor" : " receptors") << " above it</text></g>\n";
    // The limit's text is 18 below the old bottom; the other 4 are space under it.
    bottom += 22;
  }
  svg << "</g>\n";
  return bottom;
}

// Two samples 22 pixels apart, each a translucent band with its centre line written afterwards so
// that it lies on top. The centre lines' colours and widths are repeated in drawOverview, so a
// change of style has to be made in both.
void drawLinkKey(std::ostream& svg, Point at) {
  svg << "<g class=\"link-key\" font-size=\"12\">\n"
      << "<line x1=\"" << sixDigitText(at.x) << "\" y1=\"" << sixDigitText(at.y) << "\" x2=\""
      << sixDigitText(at.x + 40) << "\" y2=\"" << sixDigitText(at.y)
      << "\" stroke=\"#b8b8b8\" stroke-opacity=\"0.55\" stroke-width=\"9\"/>\n"
      << "<line x1=\"" << sixDigitText(at.x) << "\" y1=\"" << sixDigitText(at.y) << "\" x2=\""
      << sixDigitText(at.x + 40) << "\" y2=\"" << sixDigitText(at.y) << "\" stroke=\"#4b5563\" stroke-width=\"1.3\"/>\n"
      << "<text x=\"" << sixDigitText(at.x + 50) << "\" y=\"" << sixDigitText(at.y + 4)
      << "\">free-flow link (band: link width W)</text>\n"
      << "<line x1=\"" << sixDigitText(at.x) << "\" y1=\"" << sixDigitText(at.y + 22) << "\" x2=\""
      << sixDigitText(at.x + 40) << "\" y2=\"" << sixDigitText(at.y + 22)
      << "\" stroke=\"#f6b26b\" stroke-opacity=\"0.55\" stroke-width=\"9\"/>\n"
      << "<line x1=\"" << sixDigitText(at.x) << "\" y1=\"" << sixDigitText(at.y + 22) << "\" x2=\""
      << sixDigitText(at.x + 40) << "\" y2=\"" << sixDigitText(at.y + 22)
      << "\" stroke=\"#c2410c\" stroke-width=\"2\" stroke-dasharray=\"9,5\"/>\n"
      << "<text x=\"" << sixDigitText(at.x + 50) << "\" y=\"" << sixDigitText(at.y + 26)
      << "\">queue link, at its full input length</text>\n</g>\n";
}

void drawOverview(std::ostream& svg, const SiteMap& site, const PixelBox& box, const MapView& mainView,
                  const ColourScale& scale) {
  // The title stands above the box, so the caller must leave room there.
  svg << "<g class=\"overview\">\n<text x=\"" << sixDigitText(box.left) << "\" y=\"" << sixDigitText(box.top - 8)
      << "\" font-size=\"14\" font-weight=\"bold\">Whole site, every link at full length</text>\n";
  svg << "<rect x=\"" << sixDigitText(box.left) << "\" y=\"" << sixDigitText(box.top) << "\" width=\""
      << sixDigitText(box.width()) << "\" height=\"" << sixDigitText(box.height())
      << "\" fill=\"#f8fafc\" stroke=\"#94a3b8\"/>\n";
  // This fit takes in every link end and receptor, so nothing below needs clipping.
  const MapView view = fitWholeSite(site, box);
  for (const MapLink& l : site.links) {
    const Point a = view.toPixels(l.X1, l.Y1), b = view.toPixels(l.X2, l.Y2);
    svg << "<line class=\"overview-link\" x1=\"" << fixed(a.x, 1) << "\" y1=\"" << fixed(a.y, 1) << "\" x2=\""
        << fixed(b.x, 1) << "\" y2=\"" << fixed(b.y, 1) << "\" stroke=\"" << (l.queue ? "#c2410c" : "#4b5563")
        << "\" stroke-width=\"" << (l.queue ? "2" : "1.3") << "\"" << (l.queue ? " stroke-dasharray=\"6,3\"" : "")
        << "/>\n";
  }
  // After the links, so that the dots are not hidden by lines crossing them.
  for (const MapReceptor& r : site.receptors) {
    const Point p = view.toPixels(r.X, r.Y);
    svg << "<circle cx=\"" << fixed(p.x, 1) << "\" cy=\"" << fixed(p.y, 1) << "\" r=\"2.5\" fill=\""
        << colourAt(scale, r.value) << "\" stroke=\"#1f2937\" stroke-width=\"0.6\"/>\n";
  }
  // The main view's corners go through metres into this view's pixels: 200 m across at 0.5 pixels
  // per metre makes a frame 100 wide. The larger northing gives the smaller pixel y, so top minus
  // bottom must not be swapped or the height turns negative.
  const Point topLeft = view.toPixels(mainView.leftMetres(), mainView.topMetres());
  const Point bottomRight = view.toPixels(mainView.rightMetres(), mainView.bottomMetres());
  svg << "<rect x=\"" << fixed(topLeft.x, 1) << "\" y=\"" << fixed(topLeft.y, 1) << "\" width=\""
      << fixed(bottomRight.x - topLeft.x, 1) << "\" height=\"" << fixed(bottomRight.y - topLeft.y, 1)
      << "\" fill=\"none\" stroke=\"#2563eb\" stroke-width=\"1.5\" stroke-dasharray=\"4,3\"/>\n";
  svg << "<text x=\"" << sixDigitText(box.left + 6) << "\" y=\"" << sixDigitText(box.bottom - 8)
      << "\" font-size=\"11\" fill=\"#2563eb\">blue frame: the part drawn on the left</text>\n</g>\n";
}
