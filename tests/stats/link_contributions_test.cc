#include "stats/link_contributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stats_hours.h"

namespace {

float contributionOf(const RunState& s, int k, int r, int t, int l) {
  return s.stats.contributions.linkContribution[LinkContributions::index(k, r, t, l)];
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// CO, one day, 3 links, background included: receptor 1 peaks at hour 10.
struct CarbonMonoxideRun : ::testing::Test {
  TestRun run;
  RunState& s = run.state;
  void SetUp() override {
    configure(s, Pollutant::CO, 2, 3, 1, 1);
    s.linkContributionOption = 1;
    s.backgroundFlag = 1;
    playRun(s, [](int, int hour) {
      const float peak = hour == 10 ? 3.04f : 0.5f;
      return PlayedHour{false, 0.5f, {{peak, 2 * peak, 3 * peak}, {0.01f, 0, 0}}};
    });
    writeLinkContributionTables(s);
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

TEST_F(CarbonMonoxideRun, WritesFourTablesAfterItsProgressLines) {
  const std::string report = run.report.str();
  for (const char* title : {"MAXIMUM  8-HOUR", "SECOND HIGHEST  8-HOUR", "MAXIMUM  1-HOUR", "SECOND HIGHEST  1-HOUR"})
    EXPECT_TRUE(mentions(report, title)) << title;
  EXPECT_EQ(run.messages.str(), " \r\n Preparing link contribution tables.\r\n");
}

TEST(LinkContributionTables, TwentyFiveLinksTakeTwoContinuationLinesLabelled10And20) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 1, 25, 1, 1);
  s.stats.fiveHighest[2].entry[1][1] = RankedEntry{325.0f, 0, 5, 0, 1};
  s.stats.contributions.windowEnd[1][1][2] = 5;
  for (int l = 1; l <= 25; ++l) s.stats.contributions.linkContribution[LinkContributions::index(1, 1, 2, l)] = l;
  writeLinkContributionTables(s);
  const std::vector<std::string> lines = lineTexts(run.report.str());
  const std::string indent(11, ' ');
  std::string labels1, labels2, values, more1, more2;
  for (int l = 1; l <= 10; ++l) {
    labels1 += "  Link";
    labels2 += l < 10 ? "    +" + std::to_string(l) : "   +10";
    values += (l < 10 ? "  " : " ") + std::to_string(l) + ".00";
  }
  EXPECT_TRUE(hasLine(lines, indent + "Rcptr Total  Ending  Ambient  Total " + labels1));
  EXPECT_TRUE(hasLine(lines, indent + " No.   Conc  Day Hr  Backgnd   Link" + labels2));
  EXPECT_TRUE(hasLine(lines, indent + "  1  325.00 (  1, 5)   0.00  325.00 " + values));
  for (int l = 11; l <= 20; ++l) more1 += " " + std::to_string(l) + ".00";
  for (int l = 21; l <= 25; ++l) more2 += " " + std::to_string(l) + ".00";
  EXPECT_TRUE(hasLine(lines, std::string(37, ' ') + "Links  10+" + more1));
  EXPECT_TRUE(hasLine(lines, std::string(37, ' ') + "Links  20+" + more2));
}

TEST(LinkContributionTables, OneDayPmRunHasOnlyTheMaximumDayAndRunPeriodTables) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::PM, 2, 2, 100, 100);
  s.linkContributionOption = 1;
  // Receptor 2's values round to zero: its entries stay empty, with no divisor.
  playRun(s, [](int, int) { return PlayedHour{false, 0, {{1.0f, 0.5f}, {0.04f, 0}}}; });
  writeLinkContributionTables(s);
  const std::string report = run.report.str();
  EXPECT_TRUE(mentions(report, "MAXIMUM 24-HOUR AVERAGED LINK CONTRIBUTIONS"));
  EXPECT_TRUE(mentions(report, "MAXIMUM   1 - DAY AVERAGED LINK CONTRIBUTIONS"));
  EXPECT_FALSE(mentions(report, "SECOND HIGHEST"));
  const std::string row = std::string(11, ' ') + "  1    1.50 (100,24)   0.00    1.50   1.00  0.50";
  const std::vector<std::string> lines = lineTexts(report);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), row), 2);
  const std::string zeroRow = std::string(11, ' ') + "  2    0.00 (  1, 0)   0.00    0.00   0.00  0.00";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), zeroRow), 2);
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
      EXPECT_EQ(contributionOf(s, 1, r, 2, l), sum) << "run period, receptor " << r << ", link " << l;
      EXPECT_EQ(contributionOf(s, 1, r, 1, l), sum) << "24-hour, receptor " << r << ", link " << l;
    }
}

}  // namespace
