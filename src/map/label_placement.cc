/*
 * Finds room for map labels greedily: the caller offers boxes in order of preference, and the box
 * chosen is kept in taken_, so earlier calls get the better places. place() relaxes its demands
 * pass by pass, while placeOnLine() weighs the distance to other segments and falls back on
 * place() when no candidate is free. Boxes and segments have to be registered before the labels
 * that should avoid them.
 */
#include "map/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Clamping t keeps the nearest point on the segment: for a (0,0), b (10,0) and p (13,4), t is 1.3,
// cut to 1, and the distance is 5. A segment of no length counts as its point a.
double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

double LabelPlacer::distanceToSegments(Point p, int skipSegment) const {
  // Stays at the largest double when there is no other segment; placeOnLine caps it at `enough`.
  double nearest = std::numeric_limits<double>::max();
  for (size_t i = 0; i < segments_.size(); ++i)
    if (static_cast<int>(i) != skipSegment)
      nearest = std::min(nearest, distanceToSegment(p, segments_[i].first, segments_[i].second));
  return nearest;
}

PixelBox LabelPlacer::placeOnLine(const std::vector<PixelBox>& candidates, int skipSegment, double enough) {
  const PixelBox* chosen = nullptr;
  // Below any distance, so a box whose middle lies on another segment can still be chosen.
  double best = -1;
  for (const PixelBox& c : candidates) {
    if (!clearOfBoxes(c)) continue;
    const double score = std::min(enough, distanceToSegments({(c.left + c.right) / 2, (c.top + c.bottom) / 2}, skipSegment));
    // Strictly greater, so the earlier candidate wins a tie: with `enough` 36, distances 40 and 90
    // both score 36.
    if (score > best) {
      best = score;
      chosen = &c;
    }
  }
  if (!chosen) return place(candidates, skipSegment);
  taken_.push_back(*chosen);
  return *chosen;
}

// Tests the plot bounds too, so a box that overlaps nothing still fails if it sticks out.
bool LabelPlacer::clearOfBoxes(const PixelBox& box) const {
  for (const PixelBox& t : taken_)
    if (box.overlaps(t)) return false;
  return box.inside(bounds_);
}

bool LabelPlacer::clearOfSegments(const PixelBox& box, int skipSegment) const {
  for (size_t i = 0; i < segments_.size(); ++i)
    if (static_cast<int>(i) != skipSegment && clipSegment(segments_[i].first, segments_[i].second, box))
      return false;
  return true;
}

PixelBox LabelPlacer::place(const std::vector<PixelBox>& candidates, int skipSegment) {
  // Later passes do nothing once a box is chosen. The list must not be empty, since front() is the
  // last resort.
  const PixelBox* chosen = nullptr;
  for (const PixelBox& c : candidates)
    if (!chosen && clearOfBoxes(c) && clearOfSegments(c, skipSegment)) chosen = &c;
  for (const PixelBox& c : candidates)
    if (!chosen && clearOfBoxes(c)) chosen = &c;
  for (const PixelBox& c : candidates)
    if (!chosen && c.inside(bounds_)) chosen = &c;
  if (!chosen) chosen = &candidates.front();
  taken_.push_back(*chosen);
  return *chosen;
}

std::vector<PixelBox> labelCandidates(Point at, double width, double height, double gap, Point away) {
  const double h = at.x >= away.x ? 1 : -1;  // preferred side: right (1) or left (-1)
  const double v = at.y <= away.y ? -1 : 1;  // preferred side: up (-1) or down (1)
  auto beside = [&](double sx, double sy) {
    // sx, sy in {-1, 0, 1}: which side of the point the box stands on.
    const double left = sx > 0 ? at.x + gap : sx < 0 ? at.x - gap - width : at.x - width / 2;
    const double top = sy > 0 ? at.y + (sx == 0 ? gap : 2) : sy < 0 ? at.y - height - (sx == 0 ? gap : 2)
                                                                      : at.y - height / 2;
    return PixelBox{left, top, left + width, top + height};
  };
  std::vector<PixelBox> boxes{beside(h, v), beside(h, 0), beside(h, -v), beside(0, v),
                              beside(-h, v), beside(-h, 0), beside(0, -v), beside(-h, -v)};
  // Farther out, for crowded rows of points: stacked above and below, to be
  // joined to the point by a leader line.
  for (int step = 1; step <= 8; ++step)
    for (double sy : {v, -v})
      for (double sx : {0.0, h, -h}) {
        PixelBox b = beside(sx, sy);
        // With height 18 a step is 21 pixels, which leaves 3 between stacked labels.
        const double shift = sy * step * (height + 3);
        boxes.push_back({b.left, b.top + shift, b.right, b.bottom + shift});
      }
  return boxes;
}
