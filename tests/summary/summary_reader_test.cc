// Reading a summary back: what tarnwick writes reads back the same, and a
// file that is not a summary of this layout says why.

#include <gtest/gtest.h>

#include "summary/file_checksum.h"
#include "summary/summary_reader.h"
#include "summary/summary_text.h"

namespace {

// Builds a summary with three kinds of row: a maximum without calm hours or a link breakdown, a
// ranked value with one link, and an empty rank. The titles and the receptor name hold a quote, a
// backslash and a comma, which need escaping or quoting when written.
RunSummary smallSummary() {
  RunSummary s;
  s.program = "tarnwick 1.0.0";
  s.jobTitle = "Quote \" and back\\slash";
  s.runTitle = "Run";
  s.pollutant = "CO";
  s.unit = "ppm";
  s.coordinateUnit = "m";
  s.year = 2024;
  s.startJulian = 15;
  s.endJulian = 18;
  s.startDate = "2024-01-15";
  s.endDate = "2024-01-18";
  s.hours = 96;
  s.calmHours = 16;
  s.metChecksum = sha256OfBytes("abc");
  s.receptors = {{1, "NE, corner", 16, 16}};
  SummaryRow max;
  max.receptor = 1;
  max.statistic = "max-hour";
  max.value = 2.18f;
  max.printed = "2.2";
  max.julianDay = 16;
  max.hour = 17;
  max.date = "2024-01-16";
  // Copied from `max` and then blanked. An empty rank has hour 0 and no date, and its calm hours
  // are a stated 0, whereas `max` leaves them unset.
  SummaryRow empty = max;
  empty.statistic = "1h-5";
  empty.value = 0;
  empty.printed = "0.00";
  empty.julianDay = 1;
  empty.hour = 0;
  empty.date = "";
  empty.calmHours = 0;
  empty.brokenDown = true;
  // Copied from `max`, not from `empty`, so it keeps the date and the value.
  SummaryRow ranked = max;
  ranked.statistic = "1h-1";
  ranked.calmHours = 2;
  ranked.brokenDown = true;
  ranked.links = {{2, 0.1125f, "0.11", 30.0}};
  s.rows = {max, ranked, empty};
  return s;
}

}  // namespace

TEST(FileChecksum, IsSha256) {
  EXPECT_EQ(sha256OfBytes(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256OfBytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Padding that spills into a second block.
  EXPECT_EQ(sha256OfBytes(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
}

TEST(SummaryReader, ReadsBackWhatIsWritten) {
  const RunSummary written = smallSummary();
  // The name given here is not opened; it goes in front of error messages.
  const RunSummary read = readSummaryJson(summaryJson(written), "run.json");
  EXPECT_EQ(read.jobTitle, written.jobTitle);
  EXPECT_EQ(read.metChecksum, written.metChecksum);
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(static_cast<float>(read.rows[0].value), 2.18f);  // the shortest text that gives the float back
  EXPECT_FALSE(read.rows[0].calmHours);
  EXPECT_FALSE(read.rows[0].brokenDown);
  EXPECT_EQ(read.rows[1].links.size(), 1u);
  EXPECT_EQ(read.rows[1].links[0].printed, "0.11");
  // An empty link list alone could mean no breakdown at all, so the flag has to survive the round
  // trip separately.
  EXPECT_TRUE(read.rows[2].brokenDown);  // broken down, but no link adds anything
  EXPECT_TRUE(read.rows[2].date.empty());
  EXPECT_EQ(read.receptors[0].name, "NE, corner");
  // The comma in the receptor name forces quotes around it, and the missing date leaves an empty
  // field between day 1 and hour 0.
  EXPECT_NE(summaryCsv(written).find("\n1,\"NE, corner\",16.00,16.00,1h-5,0,0.00,1,,0,0,,,,,,,,,\n"),
            std::string::npos);
}

TEST(SummaryReader, SaysWhyAFileIsNoSummary) {
  const std::string good = summaryJson(smallSummary());
  std::string otherSchema = good;
  // The 11 characters replaced are the key, the colon, the space and the digit. If the writer's
  // spacing changes, `find` returns `npos` and `replace` throws, so the case cannot pass on
  // unaltered text.
  otherSchema.replace(otherSchema.find("\"schema\": 1"), 11, "\"schema\": 2");
  std::string strayReceptor = good;
  // Searching for the statistic as well picks out the third row; the 15 characters replaced reach
  // just past the receptor number and its comma.
  strayReceptor.replace(strayReceptor.find("{\"receptor\": 1, \"statistic\": \"1h-5\""), 15, "{\"receptor\": 7,");
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"{\"schema\": 1,", "run.json: not a summary (line 1: '\"' expected)"},
      {"[1, ", "run.json: not a summary (line 1: a value expected, the text ended)"},
      {good + "x", "run.json: not a summary (line 23: text after the end of the document)"},
      {otherSchema, "run.json: summary schema 2, this program reads schema 1"},
      {"{\"schema\": 1}", "run.json: \"program\" is missing or of the wrong kind"},
      {strayReceptor, "run.json: statistics entry 3 names receptor 7, which is not in its receptor list"},
  };
  for (const auto& c : cases) {
    try {
      readSummaryJson(c.text, "run.json");
      // Reached when the text was accepted, which would otherwise let the case pass without any
      // check.
      ADD_FAILURE() << c.message;
    } catch (const SummaryError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}
