#pragma once

#include <cstddef>
#include <vector>

// An hourly series reduced to what a chart of `columns` pixel columns can
// show: in each column the lowest and the highest hour, in time order, so
// that every column's maximum (and so the series' maxima) is drawn at its
// exact value. Hours whose value is not a number are left out. A series of
// no more hours than columns is kept whole.
struct ReducedPoint {
  size_t hour;  // index into the series
  double value;
  // Across the chart, from 0 to `columns`: the middle of the hour when the
  // series is kept whole, otherwise the left edge of the hour's column.
  double x;
};
std::vector<ReducedPoint> reduceToColumns(const std::vector<double>& values, size_t columns);
