/*
 * Feeds small input decks to readLinkSection and compares what it leaves behind: the run state,
 * the two intermediate files and the messages. readSection sets the tier and start year and runs
 * the reader; expectStop does this for decks that must end in RunStop. Three tests also read an
 * hour back from the second intermediate file, which follows a value from deck text through the
 * file into LinkHour. They keep one order of calls: rewindIntermediate, beginLinkPass,
 * beginLinkDay, then readLinkHour.
 */
#include "links/link_section_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/run_stop.h"
#include "links/hourly_link_reader.h"
#include "test_run.h"

namespace {

// Runs start in 2005 (two-digit year 5).
void readSection(TestRun& run, int tier, const std::string& deck) {
  // The tier must be set before the read, since it decides how much hourly data is expected: a
  // single hour in tier 1, 24 hours for each weekday pattern in tier 2.
  run.state.tier = tier;
  run.state.startYear = 5;
  run.setMainInput(deck);
  readLinkSection(run.state, 5, 2005);
}

std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Expects the run to stop with the free-format line in both message outputs.
void expectStop(TestRun& run, int tier, const std::string& deck, const std::string& message) {
  EXPECT_THROW(readSection(run, tier, deck), RunStop) << message;
  const std::string messages = run.messages.str(), console = run.console.str();
  // Lines end in CR LF in the message file and in LF alone on the console. Only the end of each
  // output is compared, so other text may come before the stop.
  const std::string fileLine = " " + message + "\r\n", consoleLine = " " + message + "\n";
  EXPECT_TRUE(messages.size() >= fileLine.size() && messages.ends_with(fileLine)) << messages;
  EXPECT_TRUE(console.ends_with(consoleLine)) << console;
}

// The records in order: a pattern number for each weekday, Monday first; title and link count;
// link number and kind; description, type and geometry; the hour number with its background; one
// record per link for that hour.
const std::string kMinimalDeck =
    "1 1 1 1 1 1 1\n"
    "'MINIMAL RUN' 1\n"
    "1 1\n"
    "'LINK A' AG 0 0 100 0 0 10\n"
    "1 0.0\n"
    "1 1000.0 10.0\n";

TEST(LinkSection, MinimalTierOneDeckWritesBothFilesByteForByte) {
  TestRun run;
  readSection(run, 1, kMinimalDeck);

  // The deck's single hour is written 24 times to the first file under its own hour number, while
  // the second file gets 7 days of 24 hours numbered in sequence.
  EXPECT_EQ(run.intermediate1.str(), repeat("       1     0.00\r\n    1  1000.00    10.00\r\n", 24));
  std::string second;
  for (int d = 1; d <= 7; ++d)
    for (int h = 1; h <= 24; ++h) {
      char header[32];
      std::snprintf(header, sizeof header, "  5%3d%3d  0.00\r\n", d, h);
      second += header + std::string("    1  1000.00    10.00\r\n");
    }
  EXPECT_EQ(run.intermediate2.str(), second);

  const Link& link = run.state.links[1];
  // Texts are padded with blanks to a fixed width: 11 + 49 = 60 characters for the title, 6 + 34 =
  // 40 for the description.
  EXPECT_EQ(run.state.runTitle, "MINIMAL RUN" + std::string(49, ' '));
  EXPECT_EQ(link.description, "LINK A" + std::string(34, ' '));
  EXPECT_EQ(link.TYPE, "AG");
  EXPECT_EQ(link.X2, 100.0f);
  EXPECT_EQ(link.W, 10.0f);
  EXPECT_EQ(run.state.weekdayOfDayOne, 6);  // 1 January 2005 was a Saturday
  EXPECT_EQ(run.messages.str(), " \r\n   End of ETS processing subroutine.\r\n \r\n");
  EXPECT_EQ(run.console.str(), " \n   End of ETS processing subroutine.\n \n");
}

TEST(LinkSection, TierOneKeepsTheHourAsGivenInTheFirstFile) {
  TestRun run;
  readSection(run, 1,
              "1 1 1 1 1 1 1\n'R' 1\n1 1\n'A' AG 0 0 100 0 0 10\n"
              "7 1.5\n1 1000.0 10.0\n");
  // The header gives hour 7 and all 24 copies keep it; the hours of this file are not renumbered
  // in tier 1.
  EXPECT_EQ(run.intermediate1.str(), repeat("       7     1.50\r\n    1  1000.00    10.00\r\n", 24));
}

TEST(LinkSection, TierTwoGivesEachWeekdayItsPattern) {
  std::string deck = "1 1 1 1 1 2 2\n'WEEK' 1\n1 1\n'A' AG 0 0 100 0 0 10\n";
  // Each volume tells where it was read: the third hour of pattern 2 has 2 x 100 + 3 = 203, under
  // hour number 25 - 3 = 22. A swapped pattern, or hours sorted by their number, would show up in
  // the text.
  for (int p = 1; p <= 2; ++p)
    for (int h = 1; h <= 24; ++h)  // the hour numbers given run backwards
      deck += std::to_string(25 - h) + " " + std::to_string(p) + "\n1 " + std::to_string(100 * p + h) + " 5\n";
  TestRun run;
  readSection(run, 2, deck);

  EXPECT_EQ(run.state.patternCount, 2);
  std::string second;
  for (int d = 1; d <= 7; ++d) {
    const int p = d <= 5 ? 1 : 2;
    for (int h = 1; h <= 24; ++h) {
      char record[80];
      std::snprintf(record, sizeof record, "  5%3d%3d%6.2f\r\n    1%9.2f     5.00\r\n", d, 25 - h, float(p),
                    float(100 * p + h));
      second += record;
    }
  }
  EXPECT_EQ(run.intermediate2.str(), second);
}

TEST(LinkSection, NullValuesOfAnHourHeaderKeepThePreviousHeadersValues) {
  std::string deck = "1 1 1 1 1 1 1\n'NULLS' 1\n1 1\n'A' AG 0 0 100 0 0 10\n1 1.5\n1 100 5\n";
  // Nothing between two commas is a null value in list-directed input and leaves the variable as
  // it was. The 1.5 of hour 1 must therefore last through the 23 headers that follow.
  for (int h = 2; h <= 24; ++h) deck += std::to_string(h) + ",,\n1 100 5\n";  // background left out
  TestRun run;
  readSection(run, 2, deck);
  const std::string firstTwoHours = "       1     1.50\r\n    1   100.00     5.00\r\n       2     1.50\r\n";
  EXPECT_EQ(run.intermediate1.str().substr(0, firstTwoHours.size()), firstTwoHours);
  EXPECT_NE(run.intermediate2.str().find("  5  1  2  1.50\r\n"), std::string::npos);
  EXPECT_NE(run.intermediate2.str().find("  5  7 24  1.50\r\n"), std::string::npos);
}

// Kind 2 makes this a queue link, and the last number is its 2 lanes. Tests append an hour header
// and the link's signal record.
const std::string kQueueHead =
    "1 1 1 1 1 1 1\n'Q' 1\n1 2\n'APPROACH' AG 0 0 0 200 0 10 2\n";

TEST(LinkSection, QueueDefaultsAndRoundingReachTheHourLoopButNotTheFirstFile) {
  TestRun run;
  // After the link number come cycle length 90, red time 40, clearance lost time 2.26, volume 900
  // and idle emission factor 10.004. The last three, saturation flow rate, signal type and arrival
  // rate, are 0 to ask for the defaults.
  readSection(run, 1, kQueueHead + "1 0.0\n1 90 40 2.26 900 10.004 0 0 0\n");

  const std::string queueRecord = std::string(" ") + "   1" + " " + "   90" + "     " + "   40" + "     " + "  2.3" +
                                  "  900" + "  10.00" + " " + "   0" + " " + "0" + " " + "0" + "\r\n";
  // The hour header takes 19 characters with its CR LF, and the queue record follows it. The three
  // zeros stay zeros here; the second file has 1600, 1 and 3 in their place.
  EXPECT_EQ(run.intermediate1.str().substr(0, 19 + queueRecord.size()), "       1     0.00\r\n" + queueRecord);
  EXPECT_NE(run.intermediate2.str().find(" 1600 1 3\r\n"), std::string::npos);

  // The reader has just written this file, so it must be rewound before the hour can be read from
  // it.
  rewindIntermediate(run.state.files.intermediate2Out, run.state.files.intermediate2);
  run.state.startJulian = 3;  // Monday 3 January 2005
  beginLinkPass(run.state);
  beginLinkDay(run.state);
  readLinkHour(run.state, 3, 1);
  const LinkHour& h = run.state.linkHours[1];
  // Values come back as the text holds them: 2.26 was written with one decimal as 2.3, and 10.004
  // with two as 10.00.
  EXPECT_EQ(h.clearanceLostTime, 2.3f);
  EXPECT_EQ(h.idleEmFac, 10.0f);
  EXPECT_EQ(h.saturationFlowRate, 1600);
  EXPECT_EQ(h.signalType, 1);
  EXPECT_EQ(h.arrivalRate, 3);
  EXPECT_EQ(h.linkActive, 1);
}

TEST(LinkSection, VolumeIsRoundedToTwoDecimalsOnItsWay) {
  TestRun run;
  readSection(run, 1, "1 1 1 1 1 1 1\n'R' 1\n1 1\n'A' AG 0 0 100 0 0 10\n1 0.0\n1 123.456 10.0\n");
  rewindIntermediate(run.state.files.intermediate2Out, run.state.files.intermediate2);
  run.state.startJulian = 3;
  beginLinkPass(run.state);
  beginLinkDay(run.state);
  readLinkHour(run.state, 3, 1);
  EXPECT_EQ(run.state.linkHours[1].VPH, 123.46f);
}

TEST(LinkSection, WideValuesGetABlankAndTheirColumnsInsteadOfRunningTogether) {
  TestRun run;
  readSection(run, 1,
              "1 1 1 1 1 1 1\n'WIDE' 2\n"
              "12345 2\n'APPROACH' AG 0 0 0 200 0 10 2\n"
              "2 1\n'ROAD' AG 0 0 100 0 0 10\n"
              "1 150.0\n"
              "12345 90 40 2.0 12000 1000.0 16000 1 3\n"
              "2 1234567.0 10.0\n");

  // A number that fills its columns gets a blank in front, which keeps it apart from the one
  // before: 12000 takes all five of its columns, and after 2.0 the two would otherwise run
  // together as 2.012000.
  const std::string firstHour =
      "       1   150.00\r\n"
      " 12345    90        40       2.0 12000 1000.00 16000 1 3\r\n"
      "    2 1234567.00    10.00\r\n";
  EXPECT_EQ(run.intermediate1.str().substr(0, firstHour.size()), firstHour);
  EXPECT_EQ(run.intermediate2.str().substr(0, 18), "  5  1  1 150.00\r\n");

  rewindIntermediate(run.state.files.intermediate2Out, run.state.files.intermediate2);
  run.state.startJulian = 3;
  beginLinkPass(run.state);
  beginLinkDay(run.state);
  readLinkHour(run.state, 3, 1);
  EXPECT_EQ(run.state.BKG, 150.0f);
  EXPECT_EQ(run.state.links[1].linkNumber, 12345);
  EXPECT_EQ(run.state.linkHours[1].approachVol, 12000);
  EXPECT_EQ(run.state.linkHours[1].idleEmFac, 1000.0f);
  EXPECT_EQ(run.state.linkHours[1].saturationFlowRate, 16000);
  // 1234567 is below 2 to the power 24, so a float holds it exactly and can be compared for
  // equality.
  EXPECT_EQ(run.state.linkHours[2].VPH, 1234567.0f);
}

TEST(LinkSection, MoreThanSixHundredLinksStopTheRun) {
  TestRun run;
  // The deck ends with the link count, so the count has to be refused before the reader looks for
  // a link record.
  EXPECT_THROW(readSection(run, 1, "1 1 1 1 1 1 1\n'R' 601\n"), RunStop);
  const std::string line = " NUMBER OF LINKS INPUT =  601> MAXIMUM ALLOWED BY PROGRAM =  600.  PROGRAM IS TERMINATED!";
  EXPECT_EQ(run.messages.str(), line + "\r\n");
  EXPECT_EQ(run.console.str(), line + "\n");
}

TEST(LinkSection, SixHundredLinksAreRead) {
  // 600 is the highest count accepted. Links are counted from 1, so the last one is links[600].
  std::string deck = "1 1 1 1 1 1 1\n'R' 600\n";
  for (int i = 1; i <= 600; ++i) deck += std::to_string(i) + " 1\n'A' AG 0 0 100 0 0 10\n";
  deck += "1 0.0\n";
  for (int i = 1; i <= 600; ++i) deck += std::to_string(i) + " 100.0 1.0\n";
  TestRun run;
  readSection(run, 1, deck);
  EXPECT_EQ(run.state.linkCount, 600);
  EXPECT_EQ(run.state.links[600].linkNumber, 600);
}

TEST(LinkSection, ANegativeLinkCountGivesNoLinks) {
  TestRun run;
  // With the count taken as 0, the record after the title is already the hour header, and no link
  // records follow it.
  readSection(run, 1, "1 1 1 1 1 1 1\n'R' -11\n1 0.0\n");
  EXPECT_EQ(run.state.linkCount, 0);
  EXPECT_EQ(run.intermediate2.str().substr(0, 15), "  5  1  1  0.00");
}

TEST(LinkSection, RejectsLinkKindsOtherThanFreeFlowAndQueue) {
  // A slash ends the record before the kind: the kind is left unread, as 0.
  const std::pair<const char*, const char*> cases[] = {{"3", "3"}, {"0", "0"}, {"-2", "-2"}, {"/", "0"}};
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    TestRun run;
    // The faulty link is the second in the deck but has number 7, so the message must tell place
    // and number apart.
    expectStop(run, 1,
               "1 1 1 1 1 1 1\n'R' 2\n1 1\n'A' AG 0 0 100 0 0 10\n7 " + std::string(given) +
                   "\n'B' AG 0 0 100 0 0 10\n",
               "The link kind of link 2 (number 7) is " + std::string(shown) +
                   ": it must be 1 (free flow) or 2 (queue).");
  }
}

TEST(LinkSection, RejectsAQueueLinkWithoutLanes) {
  TestRun run;
  expectStop(run, 1, "1 1 1 1 1 1 1\n'Q' 1\n1 2\n'APPROACH' AG 0 0 0 200 0 10 0\n",
             "Queue link 1 has 0 lanes: a queue link needs 1 lane or more.");
}

TEST(LinkSection, RejectsAWeekdayWithoutAPatternInTierTwo) {
  TestRun run;
  // The deck holds nothing but the weekday record, so the stop has to come before the title is
  // needed. The seventh number is Sunday's.
  expectStop(run, 2, "1 1 1 1 1 1 0\n",
             "The weekday pattern number of Sunday is 0: every weekday needs a pattern number of 1 or more.");
}

TEST(LinkSection, NamesThePatternThatTheMainInputLacks) {
  std::string deck = "1 1 1 1 1 2 2\n'R' 1\n1 1\n'A' AG 0 0 100 0 0 10\n";
  // Only pattern 1 gets its 24 hours. Saturday and Sunday ask for pattern 2, so the reader goes on
  // for more hours and meets the end of the input.
  for (int h = 1; h <= 24; ++h) deck += std::to_string(h) + " 0.0\n1 100.0 1.0\n";
  TestRun run;
  expectStop(run, 2, deck,
             "The main input file ends inside the hourly data of weekday pattern 2: the weekday patterns use "
             "patterns 1 to 2.");
}

struct SignalCase {
  const char* record;  // C R L VOL EF S TYPE RATE
  const char* fault;
};

TEST(LinkSection, RejectsActiveSignalDataTheQueueModelCannotUse) {
  // The volume of 900 makes each record active. In the last one the red time is within bounds, but
  // the green time is 90 - 86 = 4, and 4 - 2 - 2.0 = 0 leaves no capacity.
  const SignalCase cases[] = {
      {"0 0 2.0 900 10 1600 1 3", "cycle length 0 must be greater than 0"},
      {"90 95 2.0 900 10 1600 1 3", "red time 95 must lie between 0 and the cycle length 90"},
      {"90 -1 2.0 900 10 1600 1 3", "red time -1 must lie between 0 and the cycle length 90"},
      {"90 40 2.0 900 10 1600 4 3", "signal type 4 must be 1, 2 or 3"},
      {"90 40 2.0 900 10 1600 1 6", "arrival rate 6 must be 1 to 5"},
      {"90 86 2.0 900 10 1600 1 3",
       "lane capacity 0 (saturation flow rate / cycle length x (green time - 2 - clearance lost time)) must be "
       "greater than 0"},
  };
  for (const SignalCase& c : cases) {
    TestRun run;
    expectStop(run, 1, kQueueHead + "1 0.0\n1 " + c.record + "\n",
               std::string("Signal data of queue link 1: ") + c.fault + ".");
  }
}

TEST(LinkSection, SignalDataOfHoursWithoutTrafficIsNotChecked) {
  TestRun run;
  // A cycle length of 0 stops the run when the volume is 900, as above; with volume 0 it passes.
  EXPECT_NO_THROW(readSection(run, 1, kQueueHead + "1 0.0\n1 0 0 0 0 0 0 0 0\n"));
}

TEST(LinkSection, TierTwoSignalFaultsNameThePatternAndHour) {
  std::string deck = "1 1 1 1 1 2 2\n'Q' 1\n1 2\n'APPROACH' AG 0 0 0 200 0 10 2\n";
  // The one bad value is a red time of 120 in a cycle of 90, at pattern 2, hour 17. The reader
  // must get through 40 good hours first.
  for (int p = 1; p <= 2; ++p)
    for (int h = 1; h <= 24; ++h)
      deck += std::to_string(h) + " 0.0\n1 90 " + (p == 2 && h == 17 ? "120" : "40") + " 2.0 900 10 0 0 0\n";
  TestRun run;
  expectStop(run, 2, deck,
             "Signal data of queue link 1, pattern 2, hour 17: red time 120 must lie between 0 and the cycle length "
             "90.");
}

}  // namespace
