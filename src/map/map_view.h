#pragma once

#include <optional>

#include "map/site_map.h"

struct PixelBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool overlaps(const PixelBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool inside(const PixelBox& o) const {
    return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
  }
};

struct Point {
  double x = 0, y = 0;
};

// Metres to pixels: one scale for both axes, north (+Y) up.
struct MapView {
  PixelBox plot;             // the drawing area in pixels
  double pixelsPerMetre = 1;
  double centreX = 0, centreY = 0;  // metres at the middle of the plot
  bool cutsLinks = false;    // some link reaches beyond the plot

  Point toPixels(double x, double y) const;
  // The part of the metre extent that the plot shows.
  double leftMetres() const;
  double rightMetres() const;
  double bottomMetres() const;
  double topMetres() const;
};

// Fits the whole site into the plot when that leaves the receptors far
// enough apart to label; otherwise fits the receptors, with room for their
// labels, and lets longer links run out of the plot.
MapView chooseMapView(const SiteMap& site, const PixelBox& plot, double labelMargin);

// Fits everything (links and receptors) into the box.
MapView fitWholeSite(const SiteMap& site, const PixelBox& plot);

// The part of a pixel segment inside the box (Liang-Barsky), if any.
std::optional<std::pair<Point, Point>> clipSegment(Point a, Point b, const PixelBox& box);
