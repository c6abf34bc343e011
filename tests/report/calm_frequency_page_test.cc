/*
 * Checks the calm-spell page by feeding coded hours into a run's state, writing the page and
 * comparing its text with literal lines. The tests read the result through pageBody, which drops
 * the header. They cover wrapping after ten occurrences, the limits of the stored list and of the
 * printed fields, and a run without calms.
 */
#include "report/calm_frequency_page.h"

#include <gtest/gtest.h>

#include "stats/stats_hours.h"

namespace {

// The lines of the calm page below its header.
std::vector<std::string> pageBody(TestRun& run) {
  // The stream is emptied first so that the six header lines dropped below are counted from the
  // top of this page.
  run.report.str("");
  writeCalmFrequencyPage(run.state);
  std::vector<std::string> lines = lineTexts(run.report.str());
  return std::vector<std::string>(lines.begin() + 6, lines.end());
}

const std::vector<std::string> kHeading = {
    "",
    "",
    std::string(59, ' ') + "CALM DURATION FREQUENCY",
    "",
    "           Hours of    Frequency",
    "         Consecutive       of    ",
    "         Calm Winds    Occurrence    (Julian day/hour ending) of Significant Occurrences",
    "",
};
const std::string kPairsColumn(37, ' ');

TEST(WriteCalmFrequencyPage, ListsTenOccurrencesToALineInIncreasingLength) {
  TestRun run;
  RunState& s = run.state;
  s.loop.passNumber = 1;
  // A run is listed by the hour that ends it: the 100 calm hours begin at hour 3 of day 1 and end
  // at hour 102, which is 4 x 24 + 6, hence (  5, 6). Length 100 overflows its two columns and
  // prints as **.
  feedHours(s, 1, 1, "c-" + std::string(100, 'c') + "-");  // lengths 1 and 100
  for (int i = 0; i < 10; ++i) feedHours(s, 20 + i, 1, "cc-");
  feedHours(s, 40, 1, "cc-");
  const std::vector<std::string> body = pageBody(run);
  std::vector<std::string> expected = kHeading;
  const std::string blanks11(11, ' '), blanks8(8, ' ');
  expected.push_back(std::string(13, ' ') + " 1" + blanks11 + "  1" + blanks8 + "(  1, 1)");
  expected.push_back(std::string(13, ' ') + " 2" + blanks11 + " 11" + blanks8 +
                     "( 20, 2)( 21, 2)( 22, 2)( 23, 2)( 24, 2)( 25, 2)( 26, 2)( 27, 2)( 28, 2)( 29, 2)");
  expected.push_back(kPairsColumn + "( 40, 2)");
  expected.push_back(std::string(13, ' ') + "**" + blanks11 + "  1" + blanks8 + "(  5, 6)");
  EXPECT_EQ(body, expected);
}

TEST(WriteCalmFrequencyPage, CountsEveryRunButListsTheFirst1999) {
  TestRun run;
  RunState& s = run.state;
  s.loop.passNumber = 1;
  // The count goes on to 167 x 12 = 2004, too wide for three columns, so it prints as ***. Days 1
  // to 166 give 1992 pairs, so the 1999th and last one listed falls on day 167, hour 13.
  for (int day = 1; day <= 167; ++day) feedHours(s, day, 1, "c-c-c-c-c-c-c-c-c-c-c-c-");  // 12 a day
  const std::vector<std::string> body = pageBody(run);
  ASSERT_EQ(s.stats.calm.calmFrequency[1], 2004);
  ASSERT_EQ(body.size(), kHeading.size() + 200);  // 1999 pairs, ten to a line
  EXPECT_EQ(body[8].substr(0, 37), std::string(13, ' ') + " 1" + std::string(11, ' ') + "***" + std::string(8, ' '));
  EXPECT_EQ(body.back(), kPairsColumn + "(166,21)(166,23)(167, 1)(167, 3)(167, 5)(167, 7)(167, 9)(167,11)(167,13)");
}

TEST(WriteCalmFrequencyPage, SaysSoWhenNoCalmHourOccurred) {
  TestRun run;
  const std::vector<std::string> body = pageBody(run);
  std::vector<std::string> expected = kHeading;
  expected.push_back(" ");
  expected.push_back("           No calm wind hours were encountered during this processing period.");
  EXPECT_EQ(body, expected);
}

}  // namespace
