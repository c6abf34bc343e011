/*
 * Draws the site plan as SVG: frame, links, north arrow, scale bar, receptors and link numbers, in
 * that order, so that later parts paint over earlier ones. One LabelPlacer serves the whole panel.
 * The arrow, the scale bar, the visible link segments and the receptor dots are registered with it
 * first; receptor labels then take their places, and link numbers fit into what is left. Positions
 * in metres go through MapView to pixels, where y grows downwards.
 */
#include <algorithm>
#include <cmath>

#include "format/decimal_number.h"
#include "map/label_placement.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

constexpr double kLabelFont = 12;
constexpr double kBadgeFont = 11;
// Also sets the square reserved round a dot, the ring, the gap to the label and the distance at
// which a leader line appears.
constexpr double kDotRadius = 7;
constexpr const char* kFreeFlowBand = "#b8b8b8";
constexpr const char* kQueueBand = "#f6b26b";
constexpr const char* kQueueLine = "#c2410c";

// Points into site.links, so it must not outlive the site. A link with no part inside the shrunken
// plot has no `visible` and gets neither a segment in the placer nor a number.
struct LabelledLink {
  const MapLink* link;
  std::optional<std::pair<Point, Point>> visible;  // inside the plot
};

void drawLink(std::ostream& svg, const MapLink& l, const MapView& view) {
  const Point a = view.toPixels(l.X1, l.Y1), b = view.toPixels(l.X2, l.Y2);
  // Drawn to the link's width in metres, but never thinner than 2 pixels: a 12 m link at 0.1
  // pixels per metre would come to 1.2 and is drawn at 2.
  const double band = std::max(2.0, l.W * view.pixelsPerMetre);
  // The ends are not cut to the plot here; the clip path round the links in drawMapPanel does
  // that. Band and centre line share them, so the two stay aligned.
  const auto ends = "x1=\"" + fixed(a.x, 1) + "\" y1=\"" + fixed(a.y, 1) + "\" x2=\"" + fixed(b.x, 1) +
                    "\" y2=\"" + fixed(b.y, 1) + "\"";
  svg << "<g class=\"link " << (l.queue ? "queue" : "free-flow") << "\"><title>Link " << l.number
      << (l.queue ? " (queue link)" : " (free-flow link)") << "</title>\n";
  svg << "<line " << ends << " stroke=\"" << (l.queue ? kQueueBand : kFreeFlowBand) << "\" stroke-opacity=\"0.55\""
      << " stroke-width=\"" << fixed(band, 1) << "\"/>\n";
  if (l.queue)
    svg << "<line " << ends << " stroke=\"" << kQueueLine << "\" stroke-width=\"2\" stroke-dasharray=\"9,5\"/>\n";
  else
    svg << "<line " << ends << " stroke=\"#4b5563\" stroke-width=\"1.3\"/>\n";
  svg << "</g>\n";
}

Point centroid(const std::vector<Point>& points, const PixelBox& plot) {
  // Without points the loop would leave no meaningful middle, so the centre of the plot stands in.
  if (points.empty()) return {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
  Point c;
  for (const Point& p : points) c = {c.x + p.x / points.size(), c.y + p.y / points.size()};
  return c;
}

// `label` is the box already reserved by the placer. linkTo is the receptor's number counted from
// 1, used for both the chart anchor and the map id; 0 means no link and no id.
void drawReceptor(std::ostream& svg, const MapReceptor& r, Point at, const PixelBox& label,
                  const ColourScale& scale, bool ringed, int linkTo) {
  const std::string value = receptorValueText(r);
  // On the page of every receptor's hours, the receptor leads to its chart.
  if (linkTo > 0) svg << "<a href=\"#r" << linkTo << "\">";
  svg << "<g class=\"receptor\"" << (linkTo > 0 ? " id=\"map-r" + std::to_string(linkTo) + "\"" : "") << "><title>"
      << xmlEscape(r.name) << ": " << value << "</title>\n";
  // A label set apart from its point is joined to it.
  const Point near{std::clamp(at.x, label.left, label.right), std::clamp(at.y, label.top, label.bottom)};
  // A label directly beside its dot is about 10 pixels away and needs no line. The first stacked
  // position above or below is 31 away, past the limit of 15, and gets one.
  if (std::hypot(near.x - at.x, near.y - at.y) > kDotRadius + 8)
    svg << "<line x1=\"" << fixed(at.x, 1) << "\" y1=\"" << fixed(at.y, 1) << "\" x2=\"" << fixed(near.x, 1)
        << "\" y2=\"" << fixed(near.y, 1) << "\" stroke=\"#6b7280\" stroke-width=\"0.8\"/>\n";
  svg << "<circle cx=\"" << fixed(at.x, 1) << "\" cy=\"" << fixed(at.y, 1) << "\" r=\"" << sixDigitText(kDotRadius)
      << "\" fill=\"" << colourAt(scale, r.value) << "\" stroke=\"#1f2937\" stroke-width=\"1.3\"/>\n";
  if (ringed)  // above the limit
    svg << "<circle class=\"over-limit\" cx=\"" << fixed(at.x, 1) << "\" cy=\"" << fixed(at.y, 1) << "\" r=\""
        << sixDigitText(kDotRadius + 4) << "\" fill=\"none\" stroke=\"#111827\" stroke-width=\"2.5\"/>\n";
  svg << "<rect x=\"" << fixed(label.left, 1) << "\" y=\"" << fixed(label.top, 1) << "\" width=\""
      << fixed(label.width(), 1) << "\" height=\"" << fixed(label.height(), 1)
      << "\" rx=\"3\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
  // The text keeps to the side of its box that faces the point.
  const bool leftOfPoint = label.right <= at.x, rightOfPoint = label.left >= at.x;
  // The 3 pixels of padding come out of the 8 added to the text width in drawMapPanel. For a point
  // at x 100 and a box from 110 to 180, the text starts at 113; a box that spans the point centres
  // its text.
  const double x = leftOfPoint ? label.right - 3 : rightOfPoint ? label.left + 3 : (label.left + label.right) / 2;
  const char* anchor = leftOfPoint ? "end" : rightOfPoint ? "start" : "middle";
  svg << "<text class=\"receptor-label\" x=\"" << fixed(x, 1) << "\" y=\"" << fixed(label.bottom - 5, 1)
      << "\" text-anchor=\"" << anchor << "\" font-size=\"" << sixDigitText(kLabelFont) << "\" fill=\"#111827\">"
      << xmlEscape(r.name) << "  <tspan class=\"value\" font-weight=\"bold\">" << value << "</tspan></text>\n";
  svg << "</g>\n";
  if (linkTo > 0) svg << "</a>\n";
}

void drawBadge(std::ostream& svg, const MapLink& l, const PixelBox& box) {
  svg << "<g class=\"link-number\"><rect x=\"" << fixed(box.left, 1) << "\" y=\"" << fixed(box.top, 1) << "\" width=\""
      << fixed(box.width(), 1) << "\" height=\"" << fixed(box.height(), 1) << "\" rx=\"7\" fill=\"#ffffff\" stroke=\""
      << (l.queue ? kQueueLine : "#4b5563") << "\" stroke-width=\"1.2\"/>\n<text x=\""
      << fixed((box.left + box.right) / 2, 1) << "\" y=\"" << fixed(box.bottom - 4, 1) << "\" font-size=\""
      << sixDigitText(kBadgeFont) << "\" text-anchor=\"middle\" fill=\"" << (l.queue ? kQueueLine : "#111827") << "\">"
      << l.number << "</text></g>\n";
}

// Badge positions along the visible part of a link, the middle first.
std::vector<PixelBox> badgeCandidates(const std::pair<Point, Point>& seg, double width, double height) {
  // Steps outwards by 0.12 of the length, to either side in turn, and stops short of the ends,
  // where links often meet. On a segment from x 0 to 200 the middles are 100, 76, 124, 52, 148, 28
  // and 172.
  std::vector<PixelBox> boxes;
  for (double t : {0.5, 0.38, 0.62, 0.26, 0.74, 0.14, 0.86}) {
    const Point p{seg.first.x + t * (seg.second.x - seg.first.x), seg.first.y + t * (seg.second.y - seg.first.y)};
    boxes.push_back({p.x - width / 2, p.y - height / 2, p.x + width / 2, p.y + height / 2});
  }
  return boxes;
}

// Moves all four sides inwards, so width and height each lose twice `by`.
PixelBox shrunk(const PixelBox& b, double by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }

// North arrow in the top right corner; returns the room it takes.
PixelBox drawNorthArrow(std::ostream& svg, const PixelBox& plot) {
  const double x = plot.right - 34, top = plot.top + 14;
  svg << "<g class=\"north-arrow\"><polygon points=\"" << fixed(x, 1) << "," << fixed(top + 16, 1) << " "
      << fixed(x - 10, 1) << "," << fixed(top + 46, 1) << " " << fixed(x, 1) << "," << fixed(top + 39, 1) << " "
      << fixed(x + 10, 1) << "," << fixed(top + 46, 1) << "\" fill=\"#111827\"/>\n"
      << "<text x=\"" << fixed(x, 1) << "\" y=\"" << fixed(top + 12, 1)
      << "\" font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\">N</text></g>\n";
  // Wider than the arrow itself, so labels keep a little distance from it; the caller reserves
  // this box.
  return {x - 20, top - 4, x + 20, top + 50};
}

// Scale bar in the bottom left corner, a round length near a fifth of the
// plot; returns the room it takes.
PixelBox drawScaleBar(std::ostream& svg, const MapView& view) {
  const double target = view.plot.width() / 5 / view.pixelsPerMetre;
  // Picks 1, 2 or 5 times a power of ten, the largest not above the target: for 260 m the power is
  // 100, 200 fits and 500 does not, so the bar is 200 m. The scale and the plot width must be
  // positive for the logarithm to exist.
  const double power = std::pow(10.0, std::floor(std::log10(target)));
  double metres = power;
  for (double m : {2.0, 5.0})
    if (m * power <= target) metres = m * power;
  const double length = metres * view.pixelsPerMetre;
  const double x = view.plot.left + 18, y = view.plot.bottom - 20;
  // Reaches 32 pixels past the bar because the length text is centred on the bar's right end and
  // half of it hangs over.
  const PixelBox room{x - 8, y - 26, x + length + 32, y + 10};
  svg << "<g class=\"scale-bar\"><rect x=\"" << fixed(room.left, 1) << "\" y=\"" << fixed(room.top, 1)
      << "\" width=\"" << fixed(room.width(), 1) << "\" height=\"" << fixed(room.height(), 1)
      << "\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
  svg << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << fixed(y - 6, 1) << "\" width=\"" << fixed(length / 2, 1)
      << "\" height=\"6\" fill=\"#111827\"/>\n<rect x=\"" << fixed(x + length / 2, 1) << "\" y=\""
      << fixed(y - 6, 1) << "\" width=\"" << fixed(length / 2, 1)
      << "\" height=\"6\" fill=\"#ffffff\" stroke=\"#111827\"/>\n";
  // Lengths below a metre keep one decimal, as a bar of 0.5 m could not be told in whole metres.
  svg << "<text x=\"" << fixed(x, 1) << "\" y=\"" << fixed(y - 10, 1) << "\" font-size=\"11\">0</text>\n"
      << "<text x=\"" << fixed(x + length, 1) << "\" y=\"" << fixed(y - 10, 1)
      << "\" font-size=\"11\" text-anchor=\"middle\">" << fixed(metres, metres < 1 ? 1 : 0) << " m</text></g>\n";
  return room;
}

}  // namespace

std::string highestTotalText(const MapReceptor& receptor) {
  // The overflow flag is tested first, so the stored number is not printed for a total too large
  // for its field.
  return receptor.overflow ? "over 99999.99" : fixed(receptor.highest, 2);
}

std::string receptorValueText(const MapReceptor& receptor) {
  // A ready-made label wins over both the overflow text and the number. The drawn text, its
  // tooltip and the width measured for its box all come from here, so they agree.
  if (!receptor.label.empty()) return receptor.label;
  if (receptor.overflow) return "over 99999.99";
  return fixed(receptor.value, 2);
}

void drawMapPanel(std::ostream& svg, const SiteMap& site, const MapView& view, const ColourScale& scale) {
  const PixelBox& plot = view.plot;
  svg << "<defs><clipPath id=\"plot\"><rect x=\"" << sixDigitText(plot.left) << "\" y=\"" << sixDigitText(plot.top)
      << "\" width=\"" << sixDigitText(plot.width()) << "\" height=\"" << sixDigitText(plot.height())
      << "\"/></clipPath></defs>\n";
  svg << "<rect x=\"" << sixDigitText(plot.left) << "\" y=\"" << sixDigitText(plot.top) << "\" width=\""
      << sixDigitText(plot.width()) << "\" height=\"" << sixDigitText(plot.height())
      << "\" fill=\"#f8fafc\" stroke=\"#94a3b8\"/>\n";
  // Links may run beyond the plot, so they alone are drawn inside the clip; receptors and labels
  // are drawn outside it.
  svg << "<g clip-path=\"url(#plot)\">\n";
  for (const MapLink& l : site.links) drawLink(svg, l, view);
  svg << "</g>\n";

  // Labels keep 4 pixels off the frame. Nothing may be placed until the loops below have
  // registered the segments and dots.
  LabelPlacer placer(shrunk(plot, 4));
  placer.reserve(drawNorthArrow(svg, plot));
  placer.reserve(drawScaleBar(svg, view));
  std::vector<LabelledLink> links;
  for (const MapLink& l : site.links) {
    // Cut to a box 14 pixels inside the frame, so that number positions along the visible part do
    // not crowd the edge.
    links.push_back({&l, clipSegment(view.toPixels(l.X1, l.Y1), view.toPixels(l.X2, l.Y2), shrunk(plot, 14))});
    if (links.back().visible) placer.addSegment(links.back().visible->first, links.back().visible->second);
  }
  std::vector<Point> dots;
  // All dots are reserved before the first label is placed; otherwise an early label could cover
  // the dot of a later receptor.
  for (const MapReceptor& r : site.receptors) {
    dots.push_back(view.toPixels(r.X, r.Y));
    placer.reserve({dots.back().x - kDotRadius, dots.back().y - kDotRadius, dots.back().x + kDotRadius,
                    dots.back().y + kDotRadius});
  }
  // Labels prefer the side facing away from this point, which spreads them outwards from the
  // group.
  const Point middle = centroid(dots, plot);
  for (size_t i = 0; i < site.receptors.size(); ++i) {
    const MapReceptor& r = site.receptors[i];
    // Measures the same name, two spaces and value that drawReceptor writes; change both together.
    const double width = textWidth(r.name + "  " + receptorValueText(r), kLabelFont) + 8;
    const PixelBox label = placer.place(labelCandidates(dots[i], width, kLabelFont + 6, kDotRadius + 3, middle));
    // Only a value strictly above the limit is ringed; one equal to it is not.
    drawReceptor(svg, r, dots[i], label, scale, site.shown.limited && r.value > site.shown.limit,
                 site.receptorLinks ? static_cast<int>(i + 1) : 0);
  }
  // Counts visible links only, in the order addSegment received them, so it names the link's own
  // segment in the placer. Counting skipped links too would make a number avoid its own link and
  // ignore another.
  int segment = 0;
  for (const LabelledLink& l : links) {
    if (!l.visible) continue;
    const double width = textWidth(std::to_string(l.link->number), kBadgeFont) + 10;
    // Away from crossings and shared stretches, so that a number is not
    // taken for another link's.
    const PixelBox box = placer.placeOnLine(badgeCandidates(*l.visible, width, kBadgeFont + 5), segment++, 36);
    drawBadge(svg, *l.link, box);
  }
}
