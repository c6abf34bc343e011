/*
 * Checks the opening pages of the report, which repeat the run's input: dates, settings, links and
 * receptors. EchoRun builds a complete valid input, each test changes the one or two fields it is
 * about, and writeInputEcho writes the pages. Besides the text, the tests check what the echo
 * leaves in the state for later report code: the background word and the line counter. The last
 * two tests cover input that ends the run with a RunStop.
 */
#include "report/input_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_stop.h"
#include "test_run.h"
#include "test_text.h"

namespace {

// Matches whole lines, line ending included, so a shifted column or a missing trailing blank
// counts as a failure.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// Pages of the report, split at the form feeds that start pages 2 onwards.
std::vector<std::string> pagesOf(const std::string& text) {
  // Each form feed stays at the head of the page it starts. Page one has none, so the text before
  // the first form feed is page one and the number of pieces equals the number of pages.
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', ff + 1)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff;
  }
  pages.push_back(text.substr(start));
  return pages;
}

// A tier 1 CO run in metres with free-flow links "Road i" and receptors "Point r".
struct EchoRun : TestRun {
  // Station years equal the start year, which keeps the year caution out unless a test changes
  // one. Weekdays count from 1 for Monday, so 4 makes day one a Thursday. Slot 0 of the patterns
  // is unused: Monday to Friday take pattern 1, Saturday and Sunday pattern 2.
  EchoRun(int links, int receptors, int tier = 1) {
    RunState& s = state;
    s.jobTitle = "ECHO JOB";
    s.runTitle = "ECHO RUN";
    s.startMonth = 1, s.startDay = 1, s.startYear = 9, s.startJulian = 1;
    s.endMonth = 1, s.endDay = 3, s.endYear = 9, s.endJulian = 3;
    s.startYear4 = 2009;
    s.tier = tier;
    s.modeChar = 'C';
    s.backgroundFlag = 1;
    s.VS = 0, s.VD = 0, s.Z0 = 100, s.ATIM = 60;
    s.surfaceStationId = 14735, s.surfaceYear = 9, s.upperAirStationId = 14735, s.upperAirYear = 9;
    s.ruralUrbanSwitch = 'R';
    s.weekdayOfDayOne = 4;
    s.weekdayPatterns = {0, 1, 1, 1, 1, 1, 2, 2};
    addPlainRoads(s, links);
    s.receptorCount = receptors;
    for (int r = 1; r <= receptors; ++r)
      s.receptors[r] = Receptor{padded("Point " + std::to_string(r), 40), 100, 20, 1.8f};
  }
  std::string written() const { return report.str(); }
};

TEST(InputEcho, PageOneEchoesTheRunInMetres) {
  EchoRun run(1, 1);
  writeInputEcho(run.state);
  const auto lines = linesWithEnds(run.written());
  for (const char* line : {
           "         Run start date:  1/ 1/ 9    Julian:   1\r\n",
           "               end date:  1/ 3/ 9    Julian:   3\r\n",
           "         A Tier 1 approach was used for input data preparation.\r\n",
           "         The MODE flag has been set to C for calculating CO averages.\r\n",
           "         Ambient background concentrations are included in the averages below.\r\n",
           "         VS =   0.0 CM/S       VD =   0.0 CM/S       Z0 = 100. CM     ATIM =  60.\r\n",
           "           Met. Sfc. Sta. Id & Yr = 14735     9\r\n",
           "         Rural mixing heights were processed.\r\n",
           "         In 2009, Julian day 1 is a Thursday. \r\n",
           "       1. Road 1                                  *       0.00         0.00      100.00         0.00 *"
           "     100.    90.  AG    0.0    10.0\r\n",
           "                                                   *              COORDINATES (M) \r\n",
           "       1. Point 1                                  *        100.00         20.00        1.8\r\n",
       })
    EXPECT_TRUE(contains(lines, line)) << line;
  EXPECT_FALSE(contains(lines, "         The patterns from the input file\r\n"));
  EXPECT_EQ(run.state.backgroundWord, "INCLUDING");
  // The lines before the first link, one link, the receptor headings and one receptor. The page
  // tests below rest on the same 41.
  EXPECT_EQ(run.state.report.linesOnPage, 41 + 1 + 7 + 1);
}

TEST(InputEcho, FeetConvertCoordinatesAndLengths) {
  EchoRun run(1, 1);
  run.state.feetFlag = 1;
  // LENGTH is set to 30 m while the end points stay 100 m apart, so the expected row shows that
  // the printed length comes from the field and not from the coordinates: 98 ft beside 328.08 ft.
  // The lane count in the last column belongs to queue links.
  Link& queue = run.state.links[1];
  queue.linkKind = LinkKind::Queue, queue.NLANES = 2, queue.LENGTH = 30, queue.W = 3;
  writeInputEcho(run.state);
  const auto lines = linesWithEnds(run.written());
  EXPECT_TRUE(contains(lines, "       1. Point 1                                  *        328.08         65.62        5.9\r\n"));
  EXPECT_TRUE(contains(lines, "                                                   *              COORDINATES (FT)\r\n"));
  // 30 m is 98.425 ft; the queue row's LENGTH field is F5.0.
  EXPECT_TRUE(contains(lines,
                       "       1. Road 1                                  *       0.00         0.00      328.08"
                       "         0.00 *      98.    90.  AG    0.0     9.8    2\r\n"));
}

TEST(InputEcho, LinkNumberAboveNineHundredNinetyNinePrintsAsterisks) {
  EchoRun run(1, 1);
  // The printed number comes from the link's own field, not from its place in the array, and has
  // three columns. The row is still written when the number does not fit.
  run.state.links[1].linkNumber = 1000;
  writeInputEcho(run.state);
  EXPECT_EQ(occurrences(run.written(), "     ***. Road 1"), 1);
}

struct PageCase {
  const char* what;
  int tier;
  int surfaceYear;
  int links;
  std::vector<int> linkLinesPerPage;
};

class EchoPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(EchoPages, LinkListBreaksWhereTheCountCrossesFiftyFive) {
  const PageCase& c = GetParam();
  EchoRun run(c.links, 2, c.tier);
  run.state.surfaceYear = c.surfaceYear;
  writeInputEcho(run.state);
  const auto pages = pagesOf(run.written());
  ASSERT_EQ(pages.size(), c.linkLinesPerPage.size()) << c.what;
  for (size_t p = 0; p < pages.size(); ++p) {
    // The description of each link starts with "Road ", so counting that text counts the rows.
    EXPECT_EQ(occurrences(pages[p], "Road "), c.linkLinesPerPage[p]) << c.what << ", page " << p + 1;
    EXPECT_EQ(occurrences(pages[p], "LINK DESCRIPTION"), 1) << c.what << ", page " << p + 1;
  }
  EXPECT_EQ(occurrences(pages.back(), "Receptor Data"), 1) << c.what;
}

// GoogleTest takes only letters, digits and underscores in a parameter name, so the free
// descriptions go through testName.
INSTANTIATE_TEST_SUITE_P(Counts, EchoPages, ::testing::Values(
    PageCase{"tier 1: 15 on page 1, 41 on each later page", 1, 9, 60, {15, 41, 4}},
    PageCase{"tier 1, exactly 15 links: a headings-only page", 1, 9, 15, {15, 0}},
    PageCase{"tier 2: 7 on page 1", 2, 9, 8, {7, 1}},
    PageCase{"tier 2 with the year caution: 6 on page 1", 2, 8, 7, {6, 1}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return testName(info.param.what); });

TEST(InputEcho, TierTwoShowsCautionAndPatterns) {
  EchoRun run(1, 1, 2);
  run.state.surfaceYear = 8;
  writeInputEcho(run.state);
  const auto lines = linesWithEnds(run.written());
  EXPECT_TRUE(contains(lines, "                  differ.  The respective values are:   9 and    8.\r\n"));
  EXPECT_TRUE(contains(lines, "           Pattern # 1 is assigned to Monday.   \r\n"));
  EXPECT_TRUE(contains(lines, "           Pattern # 2 is assigned to Sunday.   \r\n"));
}

TEST(InputEcho, ReceptorsMoveToANewPageWhenTheCountIsAboveFortyFive) {
  // The check is made before the receptor headings are written, on the count left by the links.
  EchoRun few(4, 1), more(5, 1);  // 41 + 4 = 45 stays, 46 moves
  writeInputEcho(few.state);
  writeInputEcho(more.state);
  EXPECT_EQ(pagesOf(few.written()).size(), 1u);
  EXPECT_EQ(occurrences(pagesOf(more.written()).back(), "Receptor Data"), 1);
  EXPECT_EQ(pagesOf(more.written()).size(), 2u);
  // Page header, receptor headings and one receptor: the count starts again on the new page.
  EXPECT_EQ(more.state.report.linesOnPage, 6 + 7 + 1);
}

TEST(InputEcho, BadModeStopsTheRunInTheReportOnly) {
  EchoRun run(1, 1);
  run.state.modeChar = 'X';
  // Both settings are wrong, so a message about the MODE as the last line proves that the run
  // stopped before the switch was looked at.
  run.state.ruralUrbanSwitch = 'Q';  // the MODE is checked first
  EXPECT_THROW(writeInputEcho(run.state), RunStop);
  const auto lines = linesWithEnds(run.written());
  EXPECT_EQ(lines.back(), " The MODE variable, X was incorrectly entered.\r\n");
  EXPECT_EQ(run.console.str(), "");
  EXPECT_EQ(run.messages.str(), "");
}

TEST(InputEcho, BadRuralUrbanSwitchStopsTheRunInTheReportOnly) {
  EchoRun run(1, 1);
  // A lower-case p is accepted as PM and echoed as typed. The background word is already set when
  // the stop comes, since the switch is checked after those lines are written.
  run.state.modeChar = 'p';
  run.state.backgroundFlag = 2;
  run.state.ruralUrbanSwitch = 'Q';
  EXPECT_THROW(writeInputEcho(run.state), RunStop);
  const auto lines = linesWithEnds(run.written());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(contains(lines, "         The MODE flag has been set to p for calculating PM averages.\r\n"));
  EXPECT_TRUE(contains(lines, "         Ambient background concentrations are excluded from the averages below.\r\n"));
  EXPECT_EQ(run.state.backgroundWord, "EXCLUDING");
  EXPECT_EQ(lines[lines.size() - 2], " \r\n");
  EXPECT_EQ(lines.back(), "    The Rural/Urban mixing height selection switch was incorrectly set to: Q\r\n");
  EXPECT_EQ(run.console.str(), "");
}

}  // namespace
