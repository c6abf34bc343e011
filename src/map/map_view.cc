/*
 * Works out which metres of the site land on which pixels, and cuts pixel segments to a box. An
 * Extent gathers the points that must show, fitScale turns it into one scale for both axes, and
 * centredOn builds the view. chooseMapView starts from fitWholeSite and may swap that view for one
 * around the receptors, so cutsLinks is set last, on the view that is kept.
 */
#include "map/map_view.h"

#include <algorithm>
#include <limits>

namespace {

// Starts inside out, so the first add sets both ends of each axis and empty() needs no flag.
struct Extent {
  double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
  double minY = std::numeric_limits<double>::max(), maxY = std::numeric_limits<double>::lowest();
  void add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return minX > maxX; }
  // Width and height, at least the given metres so that one point still has a scale.
  double width(double least) const { return std::max(maxX - minX, least); }
  double height(double least) const { return std::max(maxY - minY, least); }
};

Extent receptorExtent(const SiteMap& site) {
  Extent e;
  for (const MapReceptor& r : site.receptors) e.add(r.X, r.Y);
  return e;
}

Extent wholeExtent(const SiteMap& site) {
  Extent e = receptorExtent(site);
  for (const MapLink& l : site.links) {
    e.add(l.X1, l.Y1);
    e.add(l.X2, l.Y2);
  }
  // Without any point the inverted limits give no usable centre, so an empty site is centred on
  // the origin.
  if (e.empty()) e.add(0, 0);
  return e;
}

MapView centredOn(const Extent& e, const PixelBox& plot, double pixelsPerMetre) {
  MapView view;
  view.plot = plot;
  view.pixelsPerMetre = pixelsPerMetre;
  view.centreX = (e.minX + e.maxX) / 2;
  view.centreY = (e.minY + e.maxY) / 2;
  return view;
}

double fitScale(const Extent& e, double width, double height) {
  constexpr double kLeast = 10;  // metres
  // The tighter axis decides: 200 m by 50 m in 400 by 300 pixels gives min(2, 6) = 2 pixels per
  // metre.
  return std::min(width / e.width(kLeast), height / e.height(kLeast));
}

bool linkLeavesPlot(const MapView& v, const MapLink& l) {
  const double pad = 1e-6;
  // Testing both ends is enough: if they lie in the rectangle, so does the line between them.
  for (auto [x, y] : {std::pair<double, double>{l.X1, l.Y1}, {l.X2, l.Y2}})
    if (x < v.leftMetres() - pad || x > v.rightMetres() + pad || y < v.bottomMetres() - pad ||
        y > v.topMetres() + pad)
      return true;
  return false;
}

}  // namespace

Point MapView::toPixels(double x, double y) const {
  // Pixel y grows downwards, so the offset to the north is subtracted.
  return {(plot.left + plot.right) / 2 + (x - centreX) * pixelsPerMetre,
          (plot.top + plot.bottom) / 2 - (y - centreY) * pixelsPerMetre};
}
double MapView::leftMetres() const { return centreX - plot.width() / 2 / pixelsPerMetre; }
double MapView::rightMetres() const { return centreX + plot.width() / 2 / pixelsPerMetre; }
double MapView::bottomMetres() const { return centreY - plot.height() / 2 / pixelsPerMetre; }
double MapView::topMetres() const { return centreY + plot.height() / 2 / pixelsPerMetre; }

MapView fitWholeSite(const SiteMap& site, const PixelBox& plot) {
  const Extent whole = wholeExtent(site);
  constexpr double kFill = 0.92;  // a little room inside the frame
  return centredOn(whole, plot, kFill * fitScale(whole, plot.width(), plot.height()));
}

MapView chooseMapView(const SiteMap& site, const PixelBox& plot, double labelMargin) {
  MapView view = fitWholeSite(site, plot);
  const Extent receptors = receptorExtent(site);
  if (!receptors.empty()) {
    // The margin comes off both sides. If this scale is 4, a whole-site scale of 1.5 gives way to
    // it, but 2.5 is kept.
    const double receptorScale =
        fitScale(receptors, plot.width() - 2 * labelMargin, plot.height() - 2 * labelMargin);
    // The whole site is shown unless that crowds the receptors into less
    // than half the room they would have on their own.
    if (view.pixelsPerMetre < 0.5 * receptorScale) view = centredOn(receptors, plot, receptorScale);
  }
  for (const MapLink& l : site.links) view.cutsLinks = view.cutsLinks || linkLeavesPlot(view, l);
  return view;
}

// From (-10,5) to (30,5) in a box 20 wide and 10 high at the origin, t0 becomes 0.25 and t1 0.75,
// which leaves x from 0 to 20.
std::optional<std::pair<Point, Point>> clipSegment(Point a, Point b, const PixelBox& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment is wholly on one side, and dividing by p would fail.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return std::nullopt;
  return std::pair{Point{a.x + t0 * dx, a.y + t0 * dy}, Point{a.x + t1 * dx, a.y + t1 * dy}};
}
