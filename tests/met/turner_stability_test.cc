// Turner's method: the class table cell by cell, copied as the table is
// printed (rows of whole knots, columns of net radiation index), not from the
// program's own; the net radiation index by its rules; oktas to tenths.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "met/turner_stability.h"

namespace {

// The table as printed: knots, then the class for index 4, 3, 2, 1, 0, -1, -2.
constexpr const char* kPrintedTable =
    "0, 1        | 1 | 1 | 2 | 3 | 4 | 6 | 7\n"
    "2, 3        | 1 | 2 | 2 | 3 | 4 | 6 | 7\n"
    "4, 5        | 1 | 2 | 3 | 4 | 4 | 5 | 6\n"
    "6           | 2 | 2 | 3 | 4 | 4 | 5 | 6\n"
    "7           | 2 | 2 | 3 | 4 | 4 | 4 | 5\n"
    "8, 9        | 2 | 3 | 3 | 4 | 4 | 4 | 5\n"
    "10          | 3 | 3 | 4 | 4 | 4 | 4 | 5\n"
    "11          | 3 | 3 | 4 | 4 | 4 | 4 | 4\n"
    "12, 13, 30  | 3 | 4 | 4 | 4 | 4 | 4 | 4\n";  // 12 and above

constexpr double kKnot = 0.514444;

TEST(TurnerStability, ClassTableCellByCell) {
  std::istringstream table(kPrintedTable);
  std::string row;
  int cells = 0;
  while (std::getline(table, row)) {
    std::istringstream knotsText(row.substr(0, row.find('|')));
    std::vector<int> knots;
    for (std::string k; std::getline(knotsText, k, ',');) knots.push_back(std::stoi(k));
    std::istringstream classes(row.substr(row.find('|')));
    for (int index = 4; index >= -2; --index) {
      char bar;
      int expected = 0;
      classes >> bar >> expected;
      for (int k : knots) {
        // The speed in m/s of k knots, and a little under and over it: all k whole knots.
        for (double knotsNear : {k - 0.49, double(k), k + 0.49}) {
          if (knotsNear < 0) continue;
          const int whole = wholeKnots(knotsNear * kKnot);
          ASSERT_EQ(whole, k) << knotsNear << " knots";
          EXPECT_EQ(turnerClass(index, whole), expected) << "index " << index << ", " << k << " knots";
          cells += 1;
        }
      }
    }
  }
  EXPECT_EQ(cells, 7 * (15 * 3 - 1));  // 15 knot values by 7 indices, three speeds each (none below 0)
}

TEST(TurnerStability, KnotsRoundHalfUp) {
  EXPECT_EQ(wholeKnots(0.5 * kKnot), 1);
  EXPECT_EQ(wholeKnots(1.5 * kKnot), 2);
  EXPECT_EQ(wholeKnots(2.0), 4);   // 3.89 kt
  EXPECT_EQ(wholeKnots(0.0), 0);
}

struct IndexCase {
  const char* what;
  bool night;
  double altitude;
  int tenths;
  double ceiling;  // feet
  int index;
};

constexpr double kNone = std::numeric_limits<double>::infinity();

TEST(TurnerStability, NetRadiationIndex) {
  const IndexCase cases[] = {
      {"overcast below 7,000 ft by night", true, -20, 10, 6999, 0},
      {"overcast below 7,000 ft by day", false, 70, 10, 500, 0},
      {"night, 4/10", true, -10, 4, kNone, -2},
      {"night, 5/10", true, -10, 5, 3000, -1},
      {"night, overcast at 7,000 ft", true, -10, 10, 7000, -1},
      {"sun above 60", false, 60.01, 0, kNone, 4},
      {"sun at 60", false, 60, 0, kNone, 3},
      {"sun above 35", false, 35.01, 3, 2000, 3},
      {"sun at 35", false, 35, 0, kNone, 2},
      {"sun above 15", false, 15.01, 0, kNone, 2},
      {"sun at 15", false, 15, 0, kNone, 1},
      {"sun low", false, 2, 0, kNone, 1},
      {"5/10 lowers nothing", false, 61, 5, 1000, 4},
      {"6/10 below 7,000 ft: less 2", false, 61, 6, 6999, 2},
      {"6/10 at 7,000 ft: less 1", false, 61, 6, 7000, 3},
      {"6/10 just below 16,000 ft: less 1", false, 61, 6, 15999, 3},
      {"6/10 at 16,000 ft", false, 61, 6, 16000, 4},
      {"9/10 without ceiling", false, 61, 9, kNone, 4},
      {"10/10 at 7,000 ft: less 1, and 1 more", false, 61, 10, 7000, 2},
      {"10/10 high: 1 less", false, 61, 10, 20000, 3},
      {"never below 1, low ceiling", false, 20, 8, 3000, 1},
      {"never below 1, overcast", false, 10, 10, 8000, 1},
  };
  for (const IndexCase& c : cases)
    EXPECT_EQ(netRadiationIndex(TurnerSky{c.night, c.altitude, c.tenths, c.ceiling}), c.index) << c.what;
}

TEST(TurnerStability, TenthsFromOktas) {
  const int tenths[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 10};  // oktas 0 to 9: x 10 / 8, half up; 9 obscured
  for (int oktas = 0; oktas <= 9; ++oktas) EXPECT_EQ(tenthsFromOktas(oktas), tenths[oktas]) << oktas << " oktas";
}

}  // namespace
