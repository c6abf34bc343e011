/*
 * Follows hourly link values through rounding, totalling, maxima and averages. The tests configure
 * a run and feed it through `playHour` or `playRun`, which call the statistics in their working
 * order, then read the results from the run state. Hours carry a stamp, 24 * (day - 1) + hour,
 * that identifies where an averaging window ends. State builds up from hour to hour, so every case
 * starts from a fresh `TestRun`.
 */
#include "stats/averaging_period_codes.h"
#include "stats/averaging_periods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/run_stop.h"
#include "stats_hours.h"

namespace {

TEST(RoundAndTotalHour, RoundsEachLinkValueToATenthAndWritesItBack) {
  struct Case {
    float value;
    bool calm;
    float rounded;
  } cases[] = {{0.04f, false, 0.0f}, {0.05f, false, 1.0f / 10.0f}, {1.26f, false, 13.0f / 10.0f}, {0.05f, true, 0.0f}};
  for (const Case& c : cases) {
    TestRun run;
    configure(run.state, Pollutant::CO, 1, 2, 1, 1);
    playHour(run.state, 1, 1, PlayedHour{c.calm, 0, {{c.value, c.value}}});
    EXPECT_EQ(run.state.concentrationAt(1, 1), c.rounded) << c.value;
    EXPECT_EQ(run.state.stats.averaging.hourTotal[1], c.rounded + c.rounded) << c.value;
  }
}

// With flag 1 the total is 0.5 + 1.0 + 2.0 = 3.5. A flag of 2 counts as off, and a calm hour drops
// the background along with the link values.
TEST(RoundAndTotalHour, AddsTheBackgroundOnlyWhenItsFlagIsOneAndTheHourIsNotCalm) {
  struct Case {
    int flag;
    bool calm;
    float total;
  } cases[] = {{1, false, 3.5f}, {0, false, 1.5f}, {2, false, 1.5f}, {1, true, 0.0f}};
  for (const Case& c : cases) {
    TestRun run;
    configure(run.state, Pollutant::PM, 1, 2, 1, 1);
    run.state.backgroundFlag = c.flag;
    playHour(run.state, 1, 1, PlayedHour{c.calm, 2.0f, {{0.5f, 1.0f}}});
    EXPECT_EQ(run.state.stats.averaging.hourTotal[1], c.total) << c.flag << c.calm;
    EXPECT_EQ(run.state.stats.averaging.hourlyMaximum[1].total, c.total) << c.flag << c.calm;
  }
}

TEST(RoundAndTotalHour, HourlyMaximumKeepsTheEarlierHourWithItsFromDirection) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 2, 1, 5, 5);
  const struct {
    float windDirection;
    float value;
  } hours[] = {{270.0f, 2.0f}, {10.0f, 2.0f}, {200.5f, 3.0f}, {90.0f, 1.0f}};
  for (int h = 1; h <= 4; ++h) {
    s.met.windDirection = hours[h - 1].windDirection;
    playHour(s, 5, h, PlayedHour{false, 0, {{hours[h - 1].value}, {hours[h - 1].value}}});
    // Hour 2 equals hour 1, and a tie must not replace the earlier hour. The stored direction is
    // the opposite one: 270 becomes 90.
    if (h == 2) {
      EXPECT_EQ(s.stats.averaging.hourlyMaximum[1].hour, 1);
      EXPECT_EQ(s.stats.averaging.hourlyMaximum[1].windDirection, 90);
    }
  }
  const HourlyMaximum& m = s.stats.averaging.hourlyMaximum[2];
  EXPECT_EQ(m.total, 3.0f);
  // 200.5 turned by 180 is 380.5, or 20.5 after taking off 360, and is kept as the whole number
  // 20.
  EXPECT_EQ(m.windDirection, 20);
  EXPECT_EQ(m.julianDay, 5);
  EXPECT_EQ(m.hour, 3);
  EXPECT_EQ(s.stats.averaging.overallMaximum, 3.0f);
  // Both receptors reach 3.0, and the lower number keeps the overall maximum.
  EXPECT_EQ(s.stats.averaging.overallMaximumReceptor, 1);
}

// With 6 calm hours the other 18 are averaged as they are. With 10, the 14 valid hours are still
// divided by 18, so a mostly calm day cannot show a high average from few hours.
TEST(AveragingPeriods, PmDayIsAveragedOverItsNonCalmHoursButNeverFewerThan18) {
  struct Case {
    int calmHours;
    float average;
  } cases[] = {{6, 18.0f / 18.0f}, {10, 14.0f / 18.0f}};
  for (const Case& c : cases) {
    TestRun run;
    RunState& s = run.state;
    configure(s, Pollutant::PM, 1, 1, 1, 1);
    playRun(s, [&](int, int hour) { return PlayedHour{hour <= c.calmHours, 0, {{1.0f}}}; });
    // The run is a single day, so the 24-hour table and the run-period table must agree.
    for (int table : {1, 2}) {
      const RankedEntry& e = s.stats.fiveHighest[table].entry[1][1];
      EXPECT_FLOAT_EQ(e.value, c.average) << c.calmHours;
      EXPECT_EQ(e.divisor, 18);
      EXPECT_EQ(e.calmHours, c.calmHours);
      EXPECT_EQ(e.endStamp, 24);
    }
  }
}

// Both end days count: 32 to 62 is 31 days, 744 hours, and three quarters of that is 558.
TEST(AveragingPeriods, RunPeriodMinimumIsThreeQuartersOfTheRunHours) {
  TestRun run;
  const struct {
    int start, end, hours, minimum;
  } cases[] = {{1, 366, 8784, 6588}, {1, 365, 8760, 6570}, {32, 62, 744, 558}, {7, 7, 24, 18}};
  for (const auto& c : cases) {
    run.state.startJulian = c.start;
    run.state.endJulian = c.end;
    EXPECT_EQ(runHours(run.state), c.hours);
    EXPECT_EQ(runMinimumHours(run.state), c.minimum);
  }
}

TEST(AveragingPeriods, FirstEightHourAverageEndsAtTheEighthHourOfTheRun) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 1, 1, 3, 3);
  const EightHourAverages& eight = s.stats.eightHour;
  for (int h = 1; h <= 7; ++h) playHour(s, 3, h, PlayedHour{false, 0, {{float(h)}}});
  EXPECT_TRUE(eight.windows.empty());
  playHour(s, 3, 8, PlayedHour{false, 0, {{8.0f}}});
  playHour(s, 3, 9, PlayedHour{false, 0, {{9.0f}}});
  playHour(s, 3, 10, PlayedHour{true, 0, {{10.0f}}});
  ASSERT_EQ(eight.windows.size(), 3u);
  // Day 3 starts after stamp 48, so its eighth hour has stamp 56. Values equal their hour numbers,
  // which gives sums of 36 for hours 1 to 8 and 44 for hours 2 to 9.
  EXPECT_EQ(eight.windows[0].endStamp, 56);
  EXPECT_FLOAT_EQ(eight.value[1][0], 36.0f / 8);
  EXPECT_FLOAT_EQ(eight.value[1][1], 44.0f / 8);
  // The calm hour 10 leaves seven valid hours, 3 to 9.
  EXPECT_FLOAT_EQ(eight.value[1][2], 42.0f / 7);
  EXPECT_EQ(eight.windows[2].calmHours, 1);
  EXPECT_EQ(eight.windows[2].divisor, 7);
  // The calm hour is not a 1-hour value.
  EXPECT_EQ(s.stats.fiveHighest[2].entry[1][1].value, 9.0f);
  EXPECT_EQ(s.stats.fiveHighest[2].entry[1][5].value, 5.0f);
}

// Receptor 1 gets a good value, so the message must name receptor 2. It goes to the message file
// with CR LF and to the console with LF before the run stops.
TEST(RoundAndTotalHour, StopsOnATotalThatIsNotAFiniteNumber) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    TestRun run;
    configure(run.state, Pollutant::CO, 2, 1, 10, 10);
    EXPECT_THROW(playHour(run.state, 10, 5, PlayedHour{false, 0, {{1.0f}, {bad}}}), RunStop);
    const std::string text = " HOURLY TOTAL IS NOT A FINITE NUMBER AT RECEPTOR 2, JULIAN DAY 10, HOUR 5.";
    EXPECT_EQ(run.messages.str(), text + "\r\n");
    EXPECT_EQ(run.console.str(), text + "\n");
  }
}

}  // namespace
