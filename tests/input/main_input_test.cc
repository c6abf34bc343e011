/*
 * Runs readRunInput on a whole main input file built in memory and checks the run state it fills,
 * or the message with which it stops. A Deck holds a valid input as one string per record; a test
 * replaces the record it is about, and load hands the joined text and a small met file to a
 * TestRun before the read. Many cases also compare the message file or the console, which shows
 * how far reading got before a stop.
 */
#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_stop.h"
#include "test_run.h"

namespace {

// A main input file whose records can be varied one at a time; the link
// section is the smallest tier 1 section (one free-flow link).
struct Deck {
  // Title, ATIM, Z0, two more reals, the number of receptors, the length scale and the feet flag.
  // The count, here 2, has to agree with the lines in receptors, so a test that changes one
  // changes both.
  std::string site = "'Harbour Rd study' 60. 108. 0. 0. 2 1.0 0";
  // Month, day and year of the start, then the same for the end.
  std::string period = "1 15 04 1 18 04";
  // The same four numbers stand in the met file that load sets up.
  std::string stations = "12345 4 67890 4";
  std::string options = "0 1 'U'";
  std::string receptors = "'NE corner' 16.0 16.0 1.8\r\n'SW corner' -16.0 -16.0 1.8";
  std::string pollutant = "1 C";
  std::string links =
      "1 1 1 1 1 1 1\r\n'Run' 1\r\n1 1\r\n'Road' 'AG' 0 0 100 0 0 10\r\n1 0.0\r\n1 1000.0 10.0";

  // The reader knows the records only by their order, so they must be joined in just this one. The
  // members carry no line end of their own at the end; it is added here.
  std::string text() const {
    return site + "\r\n" + period + "\r\n" + stations + "\r\n" + options + "\r\n" + receptors + "\r\n" + pollutant +
           "\r\n" + links + "\r\n";
  }
};

// Tier 2: one pattern of 24 hours for every weekday.
std::string tier2Links() {
  std::string links = "1 1 1 1 1 1 1\r\n'Run' 1\r\n1 1\r\n'Road' 'AG' 0 0 100 0 0 10";
  // Each hour adds two lines, the hour with its value and then the link's data, so the section
  // holds 48 lines after its four opening ones.
  for (int hour = 1; hour <= 24; ++hour) links += "\r\n" + std::to_string(hour) + " 0.0\r\n1 1000.0 10.0";
  return links;
}

// Sets both files, because readRunInput goes on to the met file once it has read the first
// records. Call it after the last change to the deck, as the text is built here.
void load(TestRun& run, const Deck& deck) {
  run.setMainInput(deck.text());
  run.setMet("12345 4 67890 4\r\n");
}

// False means that there is no further input, which is not an error: nothing is thrown and no stop
// message follows the heading. The met file is not set, as the read ends before it is needed.
TEST(MainInput, EmptyFileEndsTheInputAtOnce) {
  TestRun run;
  run.setMainInput("");
  EXPECT_FALSE(readRunInput(run.state));
  EXPECT_EQ(run.messages.str(), " \r\n READING INPUT FROM THE MAIN CONTROL FILE\r\n");
}

TEST(MainInput, FillsTheRunStateFromRecordsOneToSix) {
  TestRun run;
  Deck deck;
  deck.site = "'Harbour Rd study'\r\n60. 108. 2. 1. 2 0.3048 1";  // record 1 over two lines
  load(run, deck);
  ASSERT_TRUE(readRunInput(run.state));
  const RunState& s = run.state;

  // The title is padded to 60 characters: 16 of text and 44 blanks.
  EXPECT_EQ(s.jobTitle, "Harbour Rd study" + std::string(44, ' '));
  EXPECT_EQ(s.ATIM, 60.0f);
  EXPECT_EQ(s.Z0, 108.0f);
  // The 2. of record 1 divided by 100; the value as read stays in s.VS.
  EXPECT_EQ(s.dispersion.VS, 0.02f);  // dispersion set up from record 1
  EXPECT_EQ(s.VS, 2.0f);              // kept as read for the echo
  EXPECT_EQ(s.feetFlag, 1);
  EXPECT_EQ(s.startJulian, 15);
  EXPECT_EQ(s.endJulian, 18);
  EXPECT_EQ(s.startYear, 4);
  EXPECT_EQ(s.startYear4, 2004);
  EXPECT_EQ(s.upperAirStationId, 67890);
  EXPECT_EQ(s.backgroundFlag, 1);
  EXPECT_EQ(s.ruralUrbanSwitch, 'U');
  EXPECT_TRUE(s.useUrbanMixing);
  ASSERT_EQ(s.receptorCount, 2);
  // Receptors are numbered from 1, so index 2 is the second line. Names are padded to 40
  // characters, here 9 and 31 blanks.
  EXPECT_EQ(s.receptors[2].name, "SW corner" + std::string(31, ' '));
  // Coordinates are multiplied by the scale of record 1. The expected product is taken in float,
  // so that it can be compared exactly.
  EXPECT_EQ(s.receptors[2].X, -16.0f * 0.3048f);
  EXPECT_EQ(s.receptors[2].Z, 1.8f * 0.3048f);
  EXPECT_EQ(s.linkCount, 1);

  const std::string expectedStart =
      " \n READING INPUT FROM THE MAIN CONTROL FILE\n"
      "\n"
      "         Run start date:  1/15/ 4    Julian:  15\n"
      "               end date:  1/18/ 4    Julian:  18\n"
      "\n"
      " \n READING DATA FROM THE MET FILE\n"
      " \n READING RECEPTOR LOCATIONS FROM THE CONTROL FILE\n"
      " \n READING LINK (ETS) DATA FROM THE MAIN INPUT FILE\n";
  // Only the beginning is compared, so output after the link heading may change without breaking
  // this test.
  EXPECT_EQ(run.console.str().substr(0, expectedStart.size()), expectedStart);
}

// Two-digit years turn over at 50: 49 becomes 2049 and 50 becomes 1950, while 2004 is taken as it
// stands. The day number of 31 December shows the leap year, 366 for 2004 against 365 for the
// other two.
TEST(MainInput, TwoDigitYearsAreWidenedThenPrintedAsTwoDigits) {
  struct Case {
    const char* period;
    int year4, year2, endJulian;
    const char* line;
  };
  const Case cases[] = {
      {"1 1 49 12 31 49", 2049, 49, 365, "         Run start date:  1/ 1/49    Julian:   1"},
      {"1 1 50 12 31 50", 1950, 50, 365, "         Run start date:  1/ 1/50    Julian:   1"},
      {"1 1 2004 12 31 2004", 2004, 4, 366, "         Run start date:  1/ 1/ 4    Julian:   1"},
  };
  for (const Case& c : cases) {
    TestRun run;
    Deck deck;
    deck.period = c.period;
    load(run, deck);
    ASSERT_TRUE(readRunInput(run.state));
    EXPECT_EQ(run.state.startYear4, c.year4) << c.period;
    EXPECT_EQ(run.state.startYear, c.year2) << c.period;
    EXPECT_EQ(run.state.endYear, c.year2) << c.period;
    EXPECT_EQ(run.state.endJulian, c.endJulian) << c.period;
    EXPECT_NE(run.messages.str().find(std::string(c.line) + "\r\n"), std::string::npos) << c.period;
  }
}

TEST(MainInput, PollutantLine) {
  struct Case {
    std::string line;
    int tier;
    char mode;
    Pollutant pollutant;
    float molecularWeight, outputFactor;
  };
  // The letter counts in either case, but modeChar keeps it as typed. Without a weight the line
  // gives 28. For CO the output factor is 0.0245 divided by the weight; for PM and for an unknown
  // letter it is 1.
  const Case cases[] = {
      {"1 C", 1, 'C', Pollutant::CO, 28.0f, 0.0245f / 28.0f},
      {"1 C 30", 1, 'C', Pollutant::CO, 30.0f, 0.0245f / 30.0f},
      {"2 'P'", 2, 'P', Pollutant::PM, 28.0f, 1.0f},
      {"1 p 44", 1, 'p', Pollutant::PM, 44.0f, 1.0f},
      {"1 c", 1, 'c', Pollutant::CO, 28.0f, 0.0245f / 28.0f},
      {"1 CO", 1, 'C', Pollutant::CO, 28.0f, 0.0245f / 28.0f},
      {"1 X", 1, 'X', Pollutant::Invalid, 28.0f, 1.0f},
      // A weight beyond column 80 is lost; the appended 28 is read instead.
      {"1 C" + std::string(78, ' ') + "30", 1, 'C', Pollutant::CO, 28.0f, 0.0245f / 28.0f},
  };
  for (const Case& c : cases) {
    TestRun run;
    Deck deck;
    deck.pollutant = c.line;
    // A tier 2 run reads 24 hours of link data, so the short default section would end too early.
    if (c.tier == 2) deck.links = tier2Links();
    load(run, deck);
    ASSERT_TRUE(readRunInput(run.state)) << c.line;
    EXPECT_EQ(run.state.tier, c.tier) << c.line;
    EXPECT_EQ(run.state.modeChar, c.mode) << c.line;
    EXPECT_EQ(run.state.pollutant, c.pollutant) << c.line;
    EXPECT_EQ(run.state.molecularWeight, c.molecularWeight) << c.line;
    EXPECT_EQ(run.state.outputFactor, c.outputFactor) << c.line;
  }
}

TEST(MainInput, TierOtherThanOneOrTwoStopsAtThePollutantLine) {
  for (const char* line : {"3 C", "0 C", "-1 P", "12 'P' 30"}) {
    TestRun run;
    Deck deck;
    deck.pollutant = line;
    load(run, deck);
    EXPECT_THROW(readRunInput(run.state), RunStop) << line;
    // The tier as typed, up to the first blank: "12" for the line "12 'P' 30".
    const std::string tier = std::string(line).substr(0, std::string(line).find(' '));
    const std::string message = " The tier must be 1 or 2; the main input gives " + tier + " (record 6).";
    // The receptor heading comes directly before the message, which shows that the stop falls
    // before the heading of the link section.
    EXPECT_TRUE(run.messages.str().ends_with(
        " \r\n READING RECEPTOR LOCATIONS FROM THE CONTROL FILE\r\n" + message + "\r\n"))
        << run.messages.str();
    EXPECT_TRUE(run.console.str().ends_with(message + "\n")) << run.console.str();
    EXPECT_EQ(run.state.linkCount, 0) << line;  // the link section is not read
  }
}

std::string receptorLines(int count) {
  std::string lines;
  // There is no line end before the first line or after the last, since Deck::text adds the one
  // that follows. The std::string is needed because two character pointers cannot be added.
  for (int i = 1; i <= count; ++i) lines += (i > 1 ? "\r\n" : "") + std::string("'R' 1 2 3");
  return lines;
}

// Tests both sides of the limit: 60 receptors are read, the last one to index 60, and 61 stop the
// run.
TEST(MainInput, ReceptorLimit) {
  TestRun accepted;
  Deck sixty;
  sixty.site = "'Job' 60. 108. 0. 0. 60 1.0 0";
  sixty.receptors = receptorLines(60);
  load(accepted, sixty);
  EXPECT_TRUE(readRunInput(accepted.state));
  EXPECT_EQ(accepted.state.receptors[60].Z, 3.0f);

  TestRun run;
  Deck deck;
  deck.site = "'Job' 60. 108. 0. 0. 61 1.0 0";
  deck.receptors = receptorLines(61);
  load(run, deck);
  EXPECT_THROW(readRunInput(run.state), RunStop);
  // Nothing stands between the heading and the message, so the count is checked before the run
  // dates are printed.
  EXPECT_EQ(run.messages.str(),
            " \r\n READING INPUT FROM THE MAIN CONTROL FILE\r\n"
            " NUMBER OF RECEPTORS INPUT =  61 > MAXIMUM ALLOWED BY PROGRAM =  60.  PROGRAM IS TERMINATED!\r\n");
  // Unlike the other stops tested here, this one goes to the message file only; the console shows
  // just the heading.
  EXPECT_EQ(run.console.str(), " \n READING INPUT FROM THE MAIN CONTROL FILE\n");
}

// Zero is refused as well as negative values. The message shows the value with one decimal, so an
// input of -3 appears as -3.0.
TEST(MainInput, RoughnessAndAveragingTimeMustBePositive) {
  struct Case {
    const char* site;
    const char* message;
  };
  const Case cases[] = {
      {"'Job' 60. 0. 0. 0. 2 1.0 0",
       "Surface roughness Z0 must be greater than 0; the main input gives 0.0 (record 1)."},
      {"'Job' 60. -1.5 0. 0. 2 1.0 0",
       "Surface roughness Z0 must be greater than 0; the main input gives -1.5 (record 1)."},
      {"'Job' -3 108. 0. 0. 2 1.0 0",
       "Averaging time ATIM must be greater than 0; the main input gives -3.0 (record 1)."},
  };
  for (const Case& c : cases) {
    TestRun run;
    Deck deck;
    deck.site = c.site;
    load(run, deck);
    EXPECT_THROW(readRunInput(run.state), RunStop) << c.site;
    EXPECT_EQ(run.messages.str(),
              " \r\n READING INPUT FROM THE MAIN CONTROL FILE\r\n " + std::string(c.message) + "\r\n");
    EXPECT_EQ(run.console.str(), " \n READING INPUT FROM THE MAIN CONTROL FILE\n " + std::string(c.message) + "\n");
  }
}

// The limits apply to the widened year, but the message quotes the one typed: -2100 becomes -100
// and is refused as -2100, while -5 becomes 1995 and passes.
TEST(MainInput, StartYearMustBeOneToNineThousandNineHundredAndNinetyNine) {
  struct Case {
    const char* period;
    const char* message;  // empty: accepted
    // Counts from Monday as 1 to Sunday as 7. By the sum shown below for 9999, 1995 gives 1994 x
    // 365.25 = 728308.5, cut to 728308, + 434 = 7 x 104106 with remainder 0, which stands for
    // Sunday and is stored as 7.
    int weekdayOfDayOne = 0;  // of an accepted year
  };
  const Case cases[] = {
      {"1 15 35555509 1 18 04", "The start year must be from 1 to 9999; the main input gives 35555509 (record 2)."},
      {"1 15 -2100 1 18 04", "The start year must be from 1 to 9999; the main input gives -2100 (record 2)."},
      {"1 15 10000 1 18 04", "The start year must be from 1 to 9999; the main input gives 10000 (record 2)."},
      {"1 15 -5 1 18 04", "", 7},    // below 50: 1995, which began on a Sunday
      // Every fourth year a leap year, no century rule: 9998 x 365.25 = 3651769.5,
      // cut to 3651769, + 434 = 7 x 521743 + 2, a Tuesday (the Gregorian
      // calendar would say Friday).
      {"1 15 9999 1 18 04", "", 2},
  };
  for (const Case& c : cases) {
    TestRun run;
    Deck deck;
    deck.period = c.period;
    load(run, deck);
    // An accepted year has no message to compare, so its weekday is checked and the part for stops
    // is skipped.
    if (*c.message == '\0') {
      EXPECT_NO_THROW(readRunInput(run.state)) << c.period;
      EXPECT_EQ(run.state.weekdayOfDayOne, c.weekdayOfDayOne) << c.period;
      continue;
    }
    EXPECT_THROW(readRunInput(run.state), RunStop) << c.period;
    EXPECT_TRUE(run.console.str().ends_with(" " + std::string(c.message) + "\n")) << run.console.str();
  }
}

}  // namespace
