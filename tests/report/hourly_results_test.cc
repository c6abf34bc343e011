/*
 * Checks the section of highest hourly concentrations: blocks of up to ten receptors, then a
 * sentence naming the overall maximum. ResultsRun fills the statistics directly, so no hours have
 * to be played, and writeHourlyResults turns them into text that is compared line by line, endings
 * included. The line counter in the report state decides where pages break, so the tests set it
 * before writing and check it afterwards.
 */
#include "report/hourly_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_run.h"
#include "test_text.h"

namespace {

// A CO run whose receptor r had its highest hour at 270 degrees, day 2, hour 5:
// r + 0.5 with 0.5 of background; the highest is the last receptor.
struct ResultsRun : TestRun {
  // The receptor arrays count from 1. The overall maximum is stored apart from the hourly ones, so
  // both must be set to agree: with 25 receptors, 25.5 at receptor 25 feeds the closing sentence
  // as well as the last column.
  explicit ResultsRun(int receptors) {
    state.report.firstHeaderWritten = true;  // the echo pages came first
    state.receptorCount = receptors;
    for (int r = 1; r <= receptors; ++r)
      state.stats.averaging.hourlyMaximum[r] = HourlyMaximum{r + 0.5f, 0.5f, float(r), 270, 2, 5};
    state.stats.averaging.overallMaximum = receptors + 0.5f;
    state.stats.averaging.overallMaximumReceptor = receptors;
  }
};

TEST(HourlyResults, ReceptorLabelsFillFiveColumns) {
  EXPECT_EQ(receptorLabel(9), "REC9 ");
  EXPECT_EQ(receptorLabel(10), "REC10");
}

TEST(HourlyResults, TwentyFiveReceptorsInThreeBlocksBreakThePageAfterTheLast) {
  ResultsRun run(25);
  run.state.report.linesOnPage = 13;  // not above 37: the section starts on this page
  writeHourlyResults(run.state);
  const auto lines = linesWithEnds(run.report.str());

  EXPECT_EQ(lines[1], "       Model Results\r\n");
  // Receptors 21 to 25 appear in the last block only, so this heading fixes the offset for the row
  // checks that follow.
  const int third = indexOf(lines, "                 *    REC21   REC22   REC23   REC24   REC25\r\n");
  ASSERT_GT(third, 0);
  EXPECT_GT(indexOf(lines, "                 *    REC11   REC12   REC13   REC14   REC15   REC16   REC17   REC18"
                           "   REC19   REC20\r\n"),
            0);
  const std::vector<std::string> block = {
      "                 *    REC21   REC22   REC23   REC24   REC25\r\n",
      "         --------*----------------------------------------\r\n",
      "         MAX+BKG *    21.5    22.5    23.5    24.5    25.5\r\n",
      "         - BKG   *     0.5     0.5     0.5     0.5     0.5\r\n",
      "         --------*----------------------------------------\r\n",
      "           MAX   *    21.0    22.0    23.0    24.0    25.0\r\n",
      "         WIND DIR*    270     270     270     270     270\r\n",
      "         JULIAN  *      2       2       2       2       2\r\n",
      "         HOUR    *      5       5       5       5       5\r\n",
      "\r\n",
  };
  for (size_t i = 0; i < block.size(); ++i) EXPECT_EQ(lines[third + i], block[i]) << "row " << i;

  // 22, 32, 42, 52: the page breaks after the third block, and the closing
  // line stands on the new page under the repeated column title.
  const size_t next = third + block.size();
  EXPECT_EQ(lines[next][0], '\f');
  EXPECT_EQ(lines[next + 6], "\r\n");
  EXPECT_EQ(lines[next + 7],
            "                 * MAXIMUM HOURLY CONCENTRATIONS WITH ANY AMBIENT BACKGROUND CONCENTRATIONS (BKG) "
            "ADDED\r\n");
  EXPECT_EQ(lines[next + 8], "                 *         (PPM)\r\n");
  EXPECT_EQ(lines[next + 9], "\r\n");
  EXPECT_EQ(lines[next + 10], "         THE HIGHEST CONCENTRATION OF 25.50 PPM OCCURRED AT RECEPTOR REC25.\r\n");
  EXPECT_EQ(lines[next + 11], "\r\n");
  EXPECT_EQ(lines.size(), next + 12);
  EXPECT_EQ(run.state.report.pageNumber, 1);
  // The counter is not the number of lines on the new page: twelve stand there from the form feed
  // on, yet it reads 8.
  EXPECT_EQ(run.state.report.linesOnPage, 8);
}

TEST(HourlyResults, SectionStartsANewPageAboveThirtySeven) {
  ResultsRun run(3);
  run.state.report.linesOnPage = 38;
  writeHourlyResults(run.state);
  EXPECT_EQ(run.report.str()[0], '\f');
  // Header, section headings and one block of three receptors, counted from the top of the new
  // page.
  EXPECT_EQ(run.state.report.linesOnPage, 6 + 9 + 10);
}

// No maximum is filled in, so the zeros of a fresh state must still print as a full block and a
// closing sentence. PM also changes the unit and widens the concentration field in that sentence
// by two columns.
TEST(HourlyResults, AllZeroPmRunNamesTheFirstReceptor) {
  TestRun run;
  run.state.pollutant = Pollutant::PM;
  run.state.receptorCount = 1;
  writeHourlyResults(run.state);
  const auto lines = linesWithEnds(run.report.str());
  EXPECT_GT(indexOf(lines, "                 *   (MICROGRAMS/M**3)\r\n"), 0);
  EXPECT_GT(indexOf(lines, "         MAX+BKG *     0.0\r\n"), 0);
  EXPECT_GT(indexOf(lines, "         HOUR    *      0\r\n"), 0);
  EXPECT_GT(indexOf(lines, "         THE HIGHEST CONCENTRATION OF    0.00 UG/M**3 OCCURRED AT RECEPTOR REC1 .\r\n"), 0);
}

}  // namespace
