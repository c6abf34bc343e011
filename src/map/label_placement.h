#pragma once

#include <vector>

#include "map/map_view.h"

// Places text boxes one after another so that they stay inside the plot and
// clear of what is already there.
class LabelPlacer {
 public:
  explicit LabelPlacer(PixelBox bounds) : bounds_(bounds) {}

  void reserve(const PixelBox& box) { taken_.push_back(box); }
  // Segments that labels should not sit on (the links).
  void addSegment(Point a, Point b) { segments_.push_back({a, b}); }

  // The first candidate that is inside the plot, clear of placed boxes and,
  // if possible, clear of every segment but the one skipped; failing that
  // the first inside the plot, failing that the first. Reserves it.
  PixelBox place(const std::vector<PixelBox>& candidates, int skipSegment = -1);

  // For a mark on a line (segment skipSegment): among the candidates clear
  // of placed boxes, the first whose middle is farthest from every other
  // segment, distances above `enough` pixels counting alike. Reserves it.
  PixelBox placeOnLine(const std::vector<PixelBox>& candidates, int skipSegment, double enough);

 private:
  PixelBox bounds_;
  std::vector<PixelBox> taken_;
  std::vector<std::pair<Point, Point>> segments_;

  bool clearOfBoxes(const PixelBox& box) const;
  bool clearOfSegments(const PixelBox& box, int skipSegment) const;
  double distanceToSegments(Point p, int skipSegment) const;
};

// Candidate boxes for a label of the given size beside a point, the side
// facing away from (awayX, awayY) first.
std::vector<PixelBox> labelCandidates(Point at, double width, double height, double gap, Point away);
