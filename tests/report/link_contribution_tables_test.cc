/*
 * Checks the tables that split the highest averages into the share of each link. Two tests play a
 * whole run through the statistics with playRun, and one plants a ranked entry and its
 * contributions directly. In both ways writeTables then performs the end-of-run steps, and the
 * report text is searched for titles and exact rows.
 */
#include "report/link_contribution_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stats/stats_hours.h"

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The end of the run's last pass: the averages formed, then printed.
void writeTables(RunState& s) {
  // Must come first: the tables print averages, and this step forms them from the accumulated
  // contributions.
  divideContributions(s);
  writeLinkContributionTables(s);
}

TEST(LinkContributionTables, CarbonMonoxideRunWritesFourTablesAfterItsProgressLines) {
  TestRun run;
  RunState& s = run.state;
  configure(s, Pollutant::CO, 1, 1, 1, 2);
  s.linkContributionOption = 1;
  // The single 3.0 stands out from a level 0.5. An 8-hour window holding it averages (3.0 + 7 x
  // 0.5) / 8, about 0.81.
  playRun(s, [](int day, int hour) { return PlayedHour{false, 0, {{day == 2 && hour == 10 ? 3.0f : 0.5f}}}; });
  writeTables(s);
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
  // Link l contributes l, so the values tell which link stands in which column, and their sum, 25
  // x 26 / 2 = 325, agrees with the planted total.
  for (int l = 1; l <= 25; ++l) s.stats.contributions.linkContribution[LinkContributions::index(1, 1, 2, l)] = l;
  writeTables(s);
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
  // The 37 blanks and the ten characters of the label end at column 47, where the values of the
  // first line also begin, so links 11 and 21 stand under link 1.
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
  writeTables(s);
  const std::string report = run.report.str();
  EXPECT_TRUE(mentions(report, "MAXIMUM 24-HOUR AVERAGED LINK CONTRIBUTIONS"));
  EXPECT_TRUE(mentions(report, "MAXIMUM   1 - DAY AVERAGED LINK CONTRIBUTIONS"));
  EXPECT_FALSE(mentions(report, "SECOND HIGHEST"));
  const std::string row = std::string(11, ' ') + "  1    1.50 (100,24)   0.00    1.50   1.00  0.50";
  const std::vector<std::string> lines = lineTexts(report);
  // With a single day the 24-hour maximum and the run-period average are the same, 1.00 + 0.50 =
  // 1.50, so the row occurs once in each table. An empty entry has stamp 0, printed as day 1, hour
  // 0.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), row), 2);
  const std::string zeroRow = std::string(11, ' ') + "  2    0.00 (  1, 0)   0.00    0.00   0.00  0.00";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), zeroRow), 2);
}

}  // namespace
