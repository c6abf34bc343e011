// The page of every receptor's hours: the charts' reduction to their pixels
// and the page's size for a year of the most receptors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "map/html_page.h"
#include "map/series_reduction.h"
#include "test_text.h"

namespace {

// Hours of a leap year with a daily cycle and a few sharp peaks.
std::vector<double> yearOfHours() {
  std::vector<double> values;
  for (int i = 0; i < 8784; ++i) values.push_back(1.5 + std::sin(i * 0.2618) + (i % 997 == 3 ? 9.0 : 0.0) + (i % 7) * 0.01);
  return values;
}

}  // namespace

TEST(ReduceToColumns, KeepsEveryColumnsMaximumInTimeOrder) {
  const std::vector<double> values = yearOfHours();
  const std::vector<ReducedPoint> points = reduceToColumns(values, 840);
  EXPECT_LE(points.size(), 2u * 840);
  for (size_t c = 0; c < 840; ++c) {
    const size_t first = c * values.size() / 840, last = (c + 1) * values.size() / 840;
    const double highest = *std::max_element(values.begin() + first, values.begin() + last);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const ReducedPoint& p) {
      return p.hour >= first && p.hour < last && p.value == highest;
    })) << "column " << c;
  }
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                             [](const ReducedPoint& a, const ReducedPoint& b) { return a.hour < b.hour; }));
  // A short series is kept whole; hours shown as asterisks are left out.
  const std::vector<ReducedPoint> few = reduceToColumns({1.0, NAN, 3.0}, 840);
  ASSERT_EQ(few.size(), 2u);
  EXPECT_EQ(few[1].hour, 2u);
}

// A year of 60 receptors (527,040 hourly values) stays within 1.5 MB.
TEST(HtmlPage, AYearOfSixtyReceptorsKeepsToItsSizeBudget) {
  SiteMap site;
  site.jobTitle = "Budget";
  site.unit = "ppm";
  site.links = {{1, false, -400, 0, 400, 0, 10}};
  const std::vector<double> values = yearOfHours();
  for (int r = 0; r < kMaxReceptors; ++r) {
    MapReceptor receptor;
    receptor.name = "Receptor " + std::to_string(r + 1);
    receptor.X = static_cast<float>(-300 + 10 * r);
    receptor.Y = static_cast<float>(20 + (r % 5) * 10);
    receptor.highest = receptor.value = *std::max_element(values.begin(), values.end());
    site.receptors.push_back(receptor);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    site.hours.push_back({2024, 1, 1 + static_cast<int>(i / 24) % 28, static_cast<int>(i % 24) + 1,
                          static_cast<int>(i / 24) + 1, std::vector<double>(kMaxReceptors, values[i])});
    site.calm.push_back(i % 50 < 3);
  }
  site.highestReceptor = 0;
  const std::string page = renderHtmlPage(site);
  EXPECT_LE(page.size(), 1'500'000u);
  EXPECT_EQ(occurrences(page, "<section id=\"r"), kMaxReceptors);
  EXPECT_EQ(occurrences(page, "<use href=\"#calm-hours\""), kMaxReceptors);
  EXPECT_EQ(occurrences(page, "<a href=\"#r"), 2 * kMaxReceptors);  // from the list and from the map
  // Nothing is fetched: no address but the SVG namespace.
  EXPECT_EQ(occurrences(page, "http"), occurrences(page, "xmlns=\"http://www.w3.org/2000/svg\""));
}
