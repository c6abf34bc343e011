/*
 * Checks the order of the ranked tables, the choice of two separate 8-hour windows and the marks
 * on column maxima. The tests write sums, averages or entries straight into the run state instead
 * of playing hours, then call one ranking step and read the tables. Receptors, ranks and columns
 * count from 1, while the 8-hour windows are a list from 0 that runs parallel to each receptor's
 * values.
 */
#include "stats/rankings.h"

#include <gtest/gtest.h>

#include <map>

#include "stats_hours.h"

namespace {

// Hands one CO 1-hour value per receptor to the ranking.
void rankHour(RunState& s, int stamp, std::vector<float> values) {
  s.loop.hourStamp = stamp;
  // One valid hour makes the divisor 1, so the sum is ranked unchanged.
  s.stats.averaging.validHours[AveragingPeriod::OneHour] = 1;
  for (int r = 1; r <= s.receptorCount; ++r) s.stats.averaging.concentrationSum[r][2] = values[r - 1];
  rankFiveHighest(s, AveragingPeriod::OneHour);
}

TEST(RankFiveHighest, EqualValuesRankTheEarlierFirstAndZeroNeverEnters) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 2, 1, 1, 1);
  rankHour(s, 1, {5.0f, 0.0f});
  rankHour(s, 2, {7.0f, 0.0f});
  rankHour(s, 3, {7.0f, 0.0f});
  const auto& e = s.stats.fiveHighest[2].entry;
  // Position 0 is filler, since ranks start at 1. The values 5, 7, 7 end up as stamps 2, 3, 1, and
  // the two ranks left over stay empty.
  const int stamps[] = {0, 2, 3, 1, 0, 0};
  const float values[] = {0, 7, 7, 5, 0, 0};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(e[1][j].endStamp, stamps[j]) << j;
    EXPECT_EQ(e[1][j].value, values[j]) << j;
    EXPECT_EQ(e[2][j].endStamp, 0) << j;
  }
  EXPECT_EQ(e[1][1].divisor, 1);
}

// A receptor's 8-hour running averages by end stamp, all others 1.0.
void setEightHourAverages(RunState& s, int firstStamp, int lastStamp, const std::map<int, float>& peaks) {
  EightHourAverages& eight = s.stats.eightHour;
  for (int stamp = firstStamp; stamp <= lastStamp; ++stamp) {
    // Each window holds its end stamp, background, calm hours and divisor. The last two vary with
    // the stamp, so a result shows which window it was copied from: 100 gives 1 and 7, 92 gives 2
    // and 6.
    eight.windows.push_back({stamp, 0.25f, stamp % 3, 8 - stamp % 3});
    auto peak = peaks.find(stamp);
    eight.value[1].push_back(peak == peaks.end() ? 1.0f : peak->second);
  }
}

TEST(SelectNonOverlappingEightHour, SecondIsTheBestWindowSharingNoHourWithTheHighest) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 1, 1, 4, 5);
  // Ranked 100, 95, 104: 95 and 104 overlap the window of 100 (93 to 100),
  // the best separate windows are 92 and 108, and 92 is the earlier.
  setEightHourAverages(s, 90, 120, {{100, 9.0f}, {95, 8.0f}, {104, 7.0f}, {92, 5.0f}, {108, 5.0f}});
  selectNonOverlappingEightHour(s);
  const RankedEntry& highest = s.stats.fiveHighest[1].entry[1][1];
  const RankedEntry& second = s.stats.fiveHighest[1].entry[1][2];
  EXPECT_EQ(highest.endStamp, 100);
  EXPECT_EQ(highest.value, 9.0f);
  EXPECT_EQ(highest.calmHours, 1);
  EXPECT_EQ(highest.divisor, 7);
  EXPECT_EQ(second.endStamp, 92);
  EXPECT_EQ(second.value, 5.0f);
  EXPECT_EQ(second.calmHours, 2);
  EXPECT_EQ(second.divisor, 6);
  EXPECT_EQ(second.backgroundAverage, 0.25f);
}

TEST(SelectNonOverlappingEightHour, NoSeparateWindowLeavesTheSecondEmptyAndKeepsTheHighest) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 2, 1, 1, 1);
  setEightHourAverages(s, 8, 14, {{10, 3.0f}});  // every window within 7 hours of 10
  // Receptor 2 needs one value for each of the seven windows ending at 8 to 14. With all of them
  // zero, not even its highest entry is filled.
  s.stats.eightHour.value[2].assign(7, 0.0f);   // receptor 2: all zero
  selectNonOverlappingEightHour(s);
  const auto& e = s.stats.fiveHighest[1].entry;
  EXPECT_EQ(e[1][1].endStamp, 10);
  EXPECT_EQ(e[1][1].value, 3.0f);
  for (const RankedEntry& empty : {e[1][2], e[2][1], e[2][2]}) {
    EXPECT_EQ(empty.value, 0.0f);
    EXPECT_EQ(empty.endStamp, 0);
    EXPECT_EQ(empty.calmHours, 0);
    EXPECT_EQ(empty.divisor, 0);
  }
}

// Each mark string has one character per receptor. In the first case 4 occurs twice and the first
// receptor gets the mark, while 2.5 marks the third in the other column. A column of zeros still
// marks its first receptor.
TEST(MarkColumnMaxima, MarksTheFirstReceptorHoldingEachColumnsHighest) {
  struct Case {
    std::vector<std::pair<float, float>> entries;  // entry 1 and 2 per receptor
    std::string marks1, marks2;
  } cases[] = {
      {{{4, 1}, {4, 2}, {3, 2.5f}}, "*  ", "  *"},
      {{{2, 0}, {5, 0}, {5, 0}}, " * ", "*  "},
      {{{1, 1}}, "*", "*"},
  };
  for (const Case& c : cases) {
    TestRun run;
    RunState& s = run.state;
    s.receptorCount = static_cast<int>(c.entries.size());
    for (int r = 1; r <= s.receptorCount; ++r) {
      s.stats.fiveHighest[2].entry[r][1].value = c.entries[r - 1].first;
      s.stats.fiveHighest[2].entry[r][2].value = c.entries[r - 1].second;
    }
    markColumnMaxima(s, 2, 2);
    std::string marks1, marks2;
    for (int r = 1; r <= s.receptorCount; ++r) {
      marks1 += s.stats.columnMark[r][1];
      marks2 += s.stats.columnMark[r][2];
    }
    EXPECT_EQ(marks1, c.marks1);
    EXPECT_EQ(marks2, c.marks2);
    // In the first and third cases this cell held a star, so the blank shows that it was really
    // cleared.
    clearColumnMarks(s);
    EXPECT_EQ(s.stats.columnMark[1][1], ' ');
  }
}

}  // namespace
