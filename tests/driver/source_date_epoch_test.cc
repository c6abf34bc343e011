/*
 * Checks how the text of SOURCE_DATE_EPOCH becomes a clock reading, and what is said when it
 * cannot. sourceDateReading turns the text into a reading or nothing, and clockForRun makes from
 * the same text a clock that is either fixed or the system's. Warnings go to the stream passed in,
 * so each test can compare them exactly.
 */
#include "driver/source_date_epoch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(SourceDateEpoch, AWholeNumberOfSecondsIsTheUtcReadingAndNothingIsSaid) {
  struct Case {
    const char* value;
    // The year is held as its last two digits: 1970 gives 70 and 9999 gives 99.
    ClockReading reading;
  } cases[] = {
      {"0", {70, 1, 1, 0, 0, 0}},
      {"1262682187", {10, 1, 5, 9, 3, 7}},
      {"0001262682187", {10, 1, 5, 9, 3, 7}},
      {"253402300799", {99, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    std::ostringstream voice;
    EXPECT_EQ(sourceDateReading(c.value, voice), c.reading) << c.value;
    EXPECT_EQ(voice.str(), "") << c.value;
  }
}

TEST(SourceDateEpoch, UnsetGivesNoReadingAndSaysNothing) {
  std::ostringstream voice;
  EXPECT_EQ(sourceDateReading(nullptr, voice), std::nullopt);
  EXPECT_EQ(voice.str(), "");
}

TEST(SourceDateEpoch, AMalformedValueGivesNoReadingAndOneWarning) {
  // 253402300800 is one second past the largest value accepted, and the 26-digit number would
  // overflow a 64-bit integer.
  for (const char* value : {"", "-1", "+5", " 5", "5 ", "12a", "1.5", "1e9", "253402300800",
                            "99999999999999999999999999"}) {
    std::ostringstream voice;
    EXPECT_EQ(sourceDateReading(value, voice), std::nullopt) << value;
    EXPECT_EQ(voice.str(), "tarnwick: warning: SOURCE_DATE_EPOCH is set to '" + std::string(value) +
                               "', which is not a whole number of seconds from 0 to 253402300799; the page "
                               "headers show the system clock's date and time instead.\n");
  }
}

TEST(SourceDateEpoch, TheRunsClockIsFixedOnlyForAWellFormedValue) {
  std::ostringstream voice;
  const ClockSource fixed = clockForRun("1262682187", voice);
  EXPECT_EQ(fixed(), (ClockReading{10, 1, 5, 9, 3, 7}));
  EXPECT_EQ(fixed(), (ClockReading{10, 1, 5, 9, 3, 7}));
  // A malformed value leaves the system clock: its reading is this year's.
  const ClockSource system = clockForRun("soon", voice);
  // Only the year is compared, because the two readings are taken at different moments.
  EXPECT_EQ(system().year, systemClockReading().year);
  // Position 0 also shows that the well-formed value, which shared this stream, wrote nothing
  // before the warning.
  EXPECT_EQ(voice.str().find("tarnwick: warning: SOURCE_DATE_EPOCH"), 0u);
}

}  // namespace
