/*
 * Checks how much each link adds to the ranked averages. `playRun` makes two passes: the main pass
 * finds the peak windows, and the second adds up link values for the hours in those windows.
 * `divideContributions` then turns the sums into averages, and must come after both passes.
 */
#include "stats/link_contributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stats_hours.h"

namespace {

// Arguments are the rank, the receptor, the averaging target and the link, counted from 1.
float contributionOf(const RunState& s, int k, int r, int t, int l) {
  return s.stats.contributions.linkContribution[LinkContributions::index(k, r, t, l)];
}

// CO, one day, 3 links, background included: receptor 1 peaks at hour 10.
struct CarbonMonoxideRun : ::testing::Test {
  TestRun run;
  RunState& s = run.state;
  void SetUp() override {
    configure(s, Pollutant::CO, 2, 3, 1, 1);
    // The option is also what makes `playRun` go round a second time.
    s.linkContributionOption = 1;
    s.backgroundFlag = 1;
    playRun(s, [](int, int hour) {
      // At hour 10 the links give 3.04, 6.08 and 9.12, rounded to 3.0, 6.1 and 9.1.
      const float peak = hour == 10 ? 3.04f : 0.5f;
      return PlayedHour{false, 0.5f, {{peak, 2 * peak, 3 * peak}, {0.01f, 0, 0}}};
    });
    divideContributions(s);
  }
};

TEST_F(CarbonMonoxideRun, OneHourTargetHoldsThatHoursRoundedLinkValues) {
  EXPECT_EQ(s.stats.contributions.windowEnd[1][1][2], 10);
  const float rounded[] = {0, 3.0f, 6.1f, 9.1f};
  for (int l = 1; l <= 3; ++l) EXPECT_FLOAT_EQ(contributionOf(s, 1, 1, 2, l), rounded[l]) << l;
  EXPECT_FLOAT_EQ(s.stats.contributions.linkTotal[1][1][2], 3.0f + 6.1f + 9.1f);
}

TEST_F(CarbonMonoxideRun, EightHourTargetsAreTheTwoSeparateWindowsAveragedByTheirDivisors) {
  const LinkContributions& c = s.stats.contributions;
  // Windows ending at 10 to 17 all hold the peak and tie, so the earliest wins and covers hours 3
  // to 10. The next window sharing no hour with it ends at 18.
  EXPECT_EQ(c.windowEnd[1][1][1], 10);
  EXPECT_EQ(c.windowEnd[2][1][1], 18);
  EXPECT_FLOAT_EQ(contributionOf(s, 1, 1, 1, 1), (7 * 0.5f + 3.0f) / 8);
  EXPECT_FLOAT_EQ(contributionOf(s, 2, 1, 1, 3), 1.5f);
  for (int k : {1, 2}) {
    const RankedEntry& e = s.stats.fiveHighest[1].entry[1][k];
    EXPECT_NEAR(c.linkTotal[k][1][1] + e.backgroundAverage, e.value, 1e-5) << k;
  }
  EXPECT_TRUE(hourNeeded(s, 3));
  EXPECT_FALSE(hourNeeded(s, 19));
}

// Links in blocks: every link of a long list gets its own hours' values,
// each hour added once, in the run-period sums of the main pass and the
// 24-hour sums of the contribution pass.
TEST(LinkContributionSums, EveryLinkOfALongListGetsItsOwnValues) {
  TestRun run;
  RunState& s = run.state;
  constexpr int kLinks = 37;
  configure(s, Pollutant::PM, 2, kLinks, 1, 1);
  s.linkContributionOption = 1;
  const auto value = [](int hour, int r, int l) { return 0.1f * static_cast<float>((hour * 7 + r * 3 + l) % 11); };
  playRun(s, [&](int, int hour) {
    PlayedHour played;
    for (int r = 1; r <= 2; ++r) {
      played.values.emplace_back();
      for (int l = 1; l <= kLinks; ++l) played.values.back().push_back(value(hour, r, l));
    }
    return played;
  });
  for (int r = 1; r <= 2; ++r)
    for (int l = 1; l <= kLinks; ++l) {
      float sum = 0;  // the rounded values, added hour by hour
      for (int hour = 1; hour <= 24; ++hour) sum += std::round(value(hour, r, l) * 10.0f) / 10.0f;
      // Exact equality holds because `sum` adds the same rounded floats in the same order.
      // `divideContributions` is not called here, so these are still plain sums.
      EXPECT_EQ(contributionOf(s, 1, r, 2, l), sum) << "run period, receptor " << r << ", link " << l;
      EXPECT_EQ(contributionOf(s, 1, r, 1, l), sum) << "24-hour, receptor " << r << ", link " << l;
    }
}

}  // namespace
