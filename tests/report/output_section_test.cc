/*
 * Checks the closing tables of the report: the highest and five highest averages for each
 * receptor, with the hour that ends each, the number of calms and a mark on the highest value of
 * each column. SectionRun supplies an otherwise empty run, the tests plant ranked entries through
 * entry, and either the whole section or a single table is written. Page breaks depend on the line
 * counter in the report state, which some tests set themselves.
 */
#include "report/output_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_run.h"
#include "test_text.h"

namespace {

// Returns the first line that begins with the prefix, or -1. Searching backwards from position 0
// can match only at the start of the line.
int indexStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

struct SectionRun : TestRun {
  SectionRun(int receptors, Pollutant pollutant) {
    state.report.firstHeaderWritten = true;
    state.receptorCount = receptors;
    state.pollutant = pollutant;
    state.backgroundWord = "INCLUDING";
  }
  // Hands out a reference into the run's state, so assigning to it plants the entry. Table,
  // receptor and rank all count from 1.
  RankedEntry& entry(int table, int r, int k) { return state.stats.fiveHighest[table].entry[r][k]; }
};

// A stamp counts hours from the start of day 1. Hour 24 belongs to the day it ends, so 24 is day
// 1, hour 24, and 100 = 4 x 24 + 4 is day 5, hour 4. Zero, the stamp of an empty entry, gives day
// 1, hour 0.
TEST(OutputSection, DayAndHourOfStamps) {
  EXPECT_EQ(dayAndHourOf(0).day, 1);
  EXPECT_EQ(dayAndHourOf(0).hour, 0);
  EXPECT_EQ(dayAndHourOf(24).day, 1);
  EXPECT_EQ(dayAndHourOf(24).hour, 24);
  EXPECT_EQ(dayAndHourOf(100).day, 5);
  EXPECT_EQ(dayAndHourOf(100).hour, 4);
}

TEST(OutputSection, CoTablesCarryMarksDaysHoursAndCalmCounts) {
  SectionRun run(3, Pollutant::CO);
  // Value, stamp and calm count can be followed into the rows below: stamp 100 prints as (  5, 4)
  // and the one calm hour as C 1.
  run.entry(1, 1, 1) = {5.0f, 0, 100, 1, 7};
  run.entry(1, 1, 2) = {4.0f, 0, 24, 0, 8};
  run.entry(1, 2, 1) = {5.0f, 0, 30, 2, 6};  // ties receptor 1: the lower number carries the mark
  // Each rank has its own mark, so receptor 2 takes the one in the second column with 4.50 against
  // 4.00.
  run.entry(1, 2, 2) = {4.5f, 0, 48, 0, 8};
  writeOutputSection(run.state);

  // The same progress text goes to the console with plain line feeds and to the message file with
  // carriage returns.
  EXPECT_EQ(run.console.str(), " \n Preparing output tables and storing them to file.\n");
  EXPECT_EQ(run.messages.str(), " \r\n Preparing output tables and storing them to file.\r\n");
  const auto lines = linesWithEnds(run.report.str());
  EXPECT_EQ(lines[0][0], '\f');
  EXPECT_TRUE(run.state.report.clock.outputSectionStarted);
  for (const char* line : {
           "       PRIMARY AVERAGES.\r\n",
           "             INCLUDING AMBIENT BACKGROUND CONCENTRATIONS.\r\n",
           "                1          5.00*  (  5, 4) C 1     4.00   (  1,24) C 0\r\n",
           "                2          5.00   (  2, 6) C 2     4.50*  (  2,24) C 0\r\n",
           "                3          0.00   (  1, 0) C 0     0.00   (  1, 0) C 0\r\n",
           "         FIVE HIGHEST  1-HOUR END-TO-END AVERAGE CONCENTRATIONS IN PARTS PER MILLION\r\n",
           // An all-zero column still marks its first receptor.
           "              1   0.00*(  1, 0) C 0   0.00*(  1, 0) C 0   0.00 (  1, 0) C 0   0.00 (  1, 0) C 0"
           "   0.00 (  1, 0) C 0\r\n",
           "              3   0.00 (  1, 0) C 0   0.00 (  1, 0) C 0   0.00 (  1, 0) C 0   0.00 (  1, 0) C 0"
           "   0.00 (  1, 0) C 0\r\n",
       })
    EXPECT_GE(indexOf(lines, line), 0) << line;
  EXPECT_EQ(run.state.stats.columnMark[1][1], ' ');  // marks are cleared after each table
}

TEST(OutputSection, FortyReceptorsBreakTheEightHourTableAfterRowTwentyFour) {
  SectionRun run(40, Pollutant::CO);
  writeOutputSection(run.state);
  const auto lines = linesWithEnds(run.report.str());
  // The 8-hour table comes first, so this finds its row 24. The checks below count from that row.
  const int row24 = indexStarting(lines, "               24     ");
  ASSERT_GT(row24, 0);
  // Second-family header, then the 8-hour title and column heading again.
  EXPECT_EQ(lines[row24 + 1], "\f" + std::string(46, ' ') + "TARNWICK (Dated: 04244)\r\n");
  EXPECT_EQ(lines[row24 + 8], "         MAXIMUM 8-HOUR RUNNING NONOVERLAPPING AVERAGE CONCENTRATIONS\r\n");
  EXPECT_EQ(lines[row24 + 16].substr(0, 22), "               25     ");
  EXPECT_EQ(run.state.report.pageNumber, 3);  // the 1-hour table breaks once too
}

struct StartCase {
  int linesOnPage;
  bool newPage;
};

class TableStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(TableStart, NewPageOnlyAboveFiftyFive) {
  SectionRun run(1, Pollutant::CO);
  run.state.report.linesOnPage = GetParam().linesOnPage;
  writeHighestTable(run.state, AveragingPeriod::OneHour);
  const auto lines = linesWithEnds(run.report.str());
  // A new page puts its six header lines ahead of the blank line and the title, which moves the
  // title from index 1 to index 7.
  const int title = GetParam().newPage ? 7 : 1;
  EXPECT_EQ(lines[0][0] == '\f', GetParam().newPage);
  EXPECT_EQ(lines[title], "         FIVE HIGHEST  1-HOUR END-TO-END AVERAGE CONCENTRATIONS IN PARTS PER MILLION\r\n");
  EXPECT_EQ(lines[title + 1], "         INCLUDING AMBIENT BACKGROUND CONCENTRATIONS.\r\n");
}

INSTANTIATE_TEST_SUITE_P(Thresholds, TableStart, ::testing::Values(StartCase{55, false}, StartCase{56, true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           return std::to_string(info.param.linesOnPage) + "_lines_on_the_page";
                         });

TEST(OutputSection, RunPeriodTableTitleAndWideCalmCount) {
  SectionRun run(1, Pollutant::PM);
  run.state.startJulian = 1;
  run.state.endJulian = 90;
  // The numbers fit a 90-day run: 90 x 24 = 2160 is the last hour, stamped ( 90,24), and 540 calm
  // hours with 1620 others add up to it. The calm count needs three columns here.
  run.entry(2, 1, 1) = {12.34f, 0, 2160, 540, 1620};
  writeHighestTable(run.state, AveragingPeriod::RunPeriod);
  // Only the end day changes: a period of days 1 to 365 is titled ANNUAL instead of by its number
  // of days.
  run.state.endJulian = 365;
  writeHighestTable(run.state, AveragingPeriod::RunPeriod);
  const auto lines = linesWithEnds(run.report.str());
  EXPECT_GE(indexOf(lines, "         THE HIGHEST  90 - DAY AVERAGE CONCENTRATIONS\r\n"), 0);
  EXPECT_GE(indexOf(lines, "         THE HIGHEST ANNUAL AVERAGE CONCENTRATIONS\r\n"), 0);
  EXPECT_GE(indexOf(lines, "               1          12.34* ( 90,24) C 540\r\n"), 0);
}

}  // namespace
