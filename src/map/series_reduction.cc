/*
 * Thins a long series to at most two points per pixel column, keeping each column's extremes at
 * their exact values; a short series passes through with only the non-numbers dropped.
 */
#include "map/series_reduction.h"

#include <algorithm>
#include <cmath>

std::vector<ReducedPoint> reduceToColumns(const std::vector<double>& values, size_t columns) {
  std::vector<ReducedPoint> points;
  const size_t n = values.size();
  if (n <= columns || columns == 0) {
    for (size_t i = 0; i < n; ++i)
      if (!std::isnan(values[i])) points.push_back({i, values[i], (i + 0.5) * columns / std::max<size_t>(n, 1)});
    return points;
  }
  for (size_t c = 0; c < columns; ++c) {
    // With 10 hours in 4 columns, column 1 takes hours 2 to 4. More hours than columns means no
    // column is empty.
    const size_t first = c * n / columns, last = (c + 1) * n / columns;  // hours [first, last)
    size_t low = n, high = n;
    for (size_t i = first; i < last; ++i) {
      if (std::isnan(values[i])) continue;
      if (low == n || values[i] < values[low]) low = i;
      if (high == n || values[i] > values[high]) high = i;
    }
    // The column held no number at all.
    if (high == n) continue;
    const double x = static_cast<double>(c);
    if (low != high && low < high) points.push_back({low, values[low], x});
    points.push_back({high, values[high], x});
    if (low != high && low > high) points.push_back({low, values[low], x});
  }
  return points;
}
