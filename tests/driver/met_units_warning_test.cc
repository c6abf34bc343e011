// A met file in other units than the engine's: the warnings on standard
// error (records unchanged), and the check's tables of the run period's
// hours by stability class and wind sector.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "deck_runner.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBase = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "decks" / "bad" / "base";

// The base deck's 24 records with one field (columns first..first+8) of every record replaced.
std::string withField(std::string met, int first, const std::function<std::string(int hour)>& field) {
  // The first line of the met file is a header, so the records start after the first newline.
  std::size_t at = met.find('\n') + 1;
  for (int hour = 1; at < met.size(); ++hour) {
    // Columns count from 1, so column 9 is offset 8 of the record. The new text must be exactly 9
    // characters, or the fields after it shift out of their columns.
    met.replace(at + first - 1, 9, field(hour));
    // Each record, the last one included, must end in a newline: without one, npos + 1 wraps to 0
    // and the loop starts over at the header.
    at = met.find('\n', at) + 1;
  }
  return met;
}

// A check also writes its hour tables to standard error. Keeping just the warning lines, newlines
// included, lets a run and a check be compared with the same text.
std::string warningsOf(const std::string& errors) {
  std::string kept;
  for (std::size_t at = 0; (at = errors.find("tarnwick: warning: ", at)) != std::string::npos;) {
    const std::size_t end = errors.find('\n', at);
    kept += errors.substr(at, end - at + 1);
    at = end;
  }
  return kept;
}

TEST(MetUnits, WarningsOfSpeedsWithoutPointsAndDirectionsInTens) {
  struct Case {
    const char* what;
    int firstColumn;
    std::function<std::string(int)> field;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"speeds written as whole numbers without points read as hundredths: every hour calm", 18,
       [](int hour) { return "        " + std::to_string(2 + hour % 3); },
       "tarnwick: warning: met.dat: 24 of the run's 24 hours are calm (wind speed below 1 m/s): the met file may "
       "give speeds without decimal points (the digits 235 without a point read as 2.35 m/s)\n"},
      {"directions in tens of degrees", 9,
       [](int hour) {
         // Hours 1 to 24 give 1.00 to 24.00, all within 0 to 36, padded on the left to the field's
         // 9 characters.
         std::string d = std::to_string(hour % 37) + ".00";
         return std::string(9 - d.size(), ' ') + d;
       },
       "tarnwick: warning: met.dat: every wind direction of the run is a whole number from 0 to 36: directions "
       "given in tens of degrees? The met file gives degrees, 0 to 360\n"},
      {"the base deck as it is", 9, [](int hour) {
         // Hour 3 already gives 45.00, above 36, so the directions cannot pass for tens of
         // degrees; hour 24 wraps to 0.00.
         std::string d = std::to_string(15 * hour % 360) + ".00";
         return std::string(9 - d.size(), ' ') + d;
       }, ""},
  };
  for (const Case& c : cases) {
    DeckRunner run;
    run.copyDeck(kBase);
    run.write("met.dat", withField(run.read("met.dat"), c.firstColumn, c.field));
    ASSERT_EQ(run.run(), 0) << c.what;
    // The comparison is exact, so the empty text of the last case requires that no warning at all
    // is written.
    EXPECT_EQ(warningsOf(run.errors()), c.warning) << c.what;
    DeckRunner check;
    // The check gets the folder as the run left it, with the edited met file.
    check.copyDeck(run.dir());
    ASSERT_EQ(check.check(), 0) << c.what;
    EXPECT_EQ(warningsOf(check.errors()), c.warning) << c.what << " (check)";
  }
}

TEST(MetUnits, CheckTablesOfTheRunPeriod) {
  DeckRunner runner;
  runner.copyDeck(kBase);
  // A sector reaches 11.25 degrees to each side of its centre. SSW, centred on 202.5, takes 195
  // and 210 and so counts 2, while S takes 180 alone and counts 1.
  ASSERT_EQ(runner.check(), 0);
  // Classes 2, 3, 4, 5, 6, 1 over and over; directions toward 15, 30, ... 360, so from 195, 210, ...:
  // every 15 degrees once, one or two to a sector of 22.5 degrees.
  EXPECT_EQ(runner.errors(),
            "tarnwick: Hours by stability class:\n"
            "tarnwick:   class      A      B      C      D      E      F      G\n"
            "tarnwick:   hours      4      4      4      4      4      4      0\n"
            "tarnwick: Hours by the sector the wind blew from (24 not calm, 0 calm):\n"
            "tarnwick:   from       N    NNE     NE    ENE      E    ESE     SE    SSE\n"
            "tarnwick:   hours      1      2      1      2      1      2      1      2\n"
            "tarnwick:   from       S    SSW     SW    WSW      W    WNW     NW    NNW\n"
            "tarnwick:   hours      1      2      1      2      1      2      1      2\n");
}

}  // namespace
