// The records of the written deck: the run settings in records 1 to 4, the
// roads' properties as tier 1, and the hourly tables as tier 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "deck/deck_fixture.h"

namespace {

// Checks the text files tarnwick-deck writes, record by record, and the messages it gives when it
// refuses its input. Each test makes its own DeckFolder, runs the program there, mostly on the
// shared site built here, and then reads back the deck, standard output or standard error. The run
// settings the folder starts with hold unless a test overwrites run.json before the run. The tests
// index the deck by line, so the order of the site's features and the number of segments in each
// road fix the line numbers they expect.
const std::string kMainSt =
    feature(R"("name": "Main St", "type": "AG", "height": 0, "width": 10, "vph": 1000, "ef": 5)",
            lineString("[[13.400, 52.520], [13.405, 52.520], [13.410, 52.520]]"));
// The queue properties leave out whatever the program can supply itself: the 1600, 1 and 3 that
// end its signal record in the deck come from no property here.
const std::string kApproach =
    feature(R"("name": "Main St queue", "kind": "queue", "type": "AG", "height": 0, "width": 7, "lanes": 2,
               "cycle": 90, "red": 40, "lost_time": 2, "approach_vph": 800, "idle_ef": 45.5)",
            lineString("[[13.405, 52.5202], [13.405, 52.522]]"));
// The apostrophe is deliberate: the deck quotes names with single quotes, so it has to come out
// doubled, as 'St Mary''s School'.
const std::string kSchool = feature(R"("name": "St Mary's School", "height": 1.8)", point("[13.405, 52.5203]"));
// Feature order sets link numbers. The three points of Main St make two segments, links 1 and 2,
// so the queue is link 3. This constant must stay below the three it uses, as constants in one
// source file are initialised from top to bottom.
const std::string kSite = featureCollection({kMainSt, kApproach, kSchool});

// A newline at the end of the text adds no empty last entry, but an empty line in the middle
// counts, so the size checks below also catch stray blank lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// With start position 0, rfind can only match at the very beginning and does not search the rest
// of the line.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(DeckRecords, TierOneFromTheProperties) {
  DeckFolder folder;
  ASSERT_EQ(folder.run(kSite), 0) << folder.err();
  const auto deck = lines(folder.read("deck/site.inp"));
  // 8 lines of run-wide records and the receptor, 2 lines for each of the 3 links (6), then one
  // background line and one traffic line per link (4): 8 + 6 + 4 = 18.
  ASSERT_EQ(deck.size(), 18u);
  EXPECT_EQ(deck[0], "'Test site' 60. 100. 0. 0. 1 1.0 0");
  EXPECT_EQ(deck[1], "1 15 2024 1 15 2024");
  EXPECT_EQ(deck[2], "14735 24 14735 24");  // from the met file's header
  EXPECT_EQ(deck[3], "0 1 'R'");
  EXPECT_TRUE(startsWith(deck[4], "'St Mary''s School' ")) << deck[4];
  EXPECT_EQ(deck[5], "1 C");
  EXPECT_EQ(deck[6], "1 1 1 1 1 1 1");
  EXPECT_EQ(deck[7], "'Test site' 3");
  EXPECT_EQ(deck[8], "1 1");
  // Only the start is compared, because the projected coordinates follow; the geometry tests check
  // those with a tolerance.
  EXPECT_TRUE(startsWith(deck[9], "'Main St 1' 'AG' ")) << deck[9];
  EXPECT_EQ(deck[10], "2 1");
  EXPECT_TRUE(startsWith(deck[11], "'Main St 2' 'AG' ")) << deck[11];
  EXPECT_EQ(deck[12], "3 2");
  EXPECT_TRUE(startsWith(deck[13], "'Main St queue' 'AG' ")) << deck[13];
  // The last 12 characters hold height, width and lanes, which stand after the coordinates and so
  // can be compared exactly.
  EXPECT_EQ(deck[13].substr(deck[13].size() - 12), " 0.00 7.00 2");
  EXPECT_EQ(deck[14], "1 0.00");
  EXPECT_EQ(deck[15], "1 1000.00 5.00");
  EXPECT_EQ(deck[16], "2 1000.00 5.00");
  EXPECT_EQ(deck[17], "3 90 40 2.0 800 45.50 1600 1 3");
  EXPECT_EQ(folder.read("deck/tarnk.ctl"),
            "message.out\nsite.inp\nsite.met\nwork1.tmp\nwork2.tmp\nsite.out\nsite.lnk\nsite.csv\n");
  EXPECT_EQ(folder.read("deck/site.met"), "14735 24 14735 24\n");
}

// Every setting the run settings leave out is named with the value taken,
// in the closing lines and in the side file.
TEST(DeckRecords, DefaultsAreStated) {
  DeckFolder folder;
  ASSERT_EQ(folder.run(kSite), 0) << folder.err();
  const auto out = lines(folder.out());
  // Skips the first two lines of output and keeps all the rest, so an extra, missing or reordered
  // default fails the comparison.
  const std::vector<std::string> stated(out.begin() + 2, out.end());
  const std::vector<std::string> defaults = {"atim: 60 (minutes)",
                                             "vs: 0 (cm/s; no settling)",
                                             "vd: 0 (cm/s; no deposition)",
                                             "background: 0",
                                             "include_background: true",
                                             "link_contributions: false",
                                             "run_title: the job title"};
  std::vector<std::string> expected = {"Defaults taken for what the run settings do not give:"};
  for (const std::string& d : defaults) expected.push_back("  " + d);
  EXPECT_EQ(stated, expected);
  const std::string side = folder.read("deck/tarnwick-deck.json");
  // The search includes the JSON quotes, so the whole string must match. None of these texts
  // contains a quote that JSON would escape, unlike the mixing line checked below.
  for (const std::string& d : defaults) EXPECT_NE(side.find("\"" + d + "\""), std::string::npos) << d;

  // The folder's own settings give mixing as rural, so its default shows only once run.json is
  // replaced by one without it.
  folder.write("run.json", R"({"job_title": "Test site", "pollutant": "CO", "start": "2024-01-15", "end": "2024-01-15",
                              "met_file": "site.met", "z0": 100})");
  ASSERT_EQ(folder.run(kSite), 0) << folder.err();
  EXPECT_NE(folder.out().find("\n  mixing: \"urban\" (the urban mixing heights; stability classes E and F are used as "
                              "D)\n"),
            std::string::npos)
      << folder.out();
}

TEST(DeckRecords, TierTwoFromFactorAndSignalTables) {
  DeckFolder folder;
  folder.write("run.json",
               R"({"job_title": "Test site", "run_title": "Weekdays and weekends", "pollutant": "PM",
                   "start": "2024-01-15", "end": "2024-01-15", "met_file": "site.met", "z0": 100,
                   "background": 2.5, "weekday_patterns": [1, 1, 1, 1, 1, 2, 2], "link_contributions": true,
                   "include_background": false})");
  std::string traffic = "link,pattern,hour,factor\n";
  std::string signals = "link,pattern,hour,red,arrival_rate\n";
  for (int p = 1; p <= 2; ++p)
    for (int h = 1; h <= 24; ++h) {
      const std::string at = std::to_string(p) + "," + std::to_string(h) + ",";
      traffic += "Main St," + at + (h == 8 ? "1.25" : "0.5") + "\n";
      traffic += "\"Main St queue\"," + at + (h == 8 ? "1.25" : "0.5") + "\n";
      // Outside hour 8 both the red and arrival_rate cells are blank, which leaves the queue's own
      // values in force; hour 8 sets 50 and 4.
      signals += "Main St queue," + at + (h == 8 ? "50,4" : ",") + "\n";
    }
  folder.write("traffic.csv", traffic);
  folder.write("signals.csv", signals);
  ASSERT_EQ(folder.run(kSite, {"--traffic", folder.path("traffic.csv"), "--signals", folder.path("signals.csv")}), 0)
      << folder.err();
  const auto deck = lines(folder.read("deck/site.inp"));
  // The first 14 lines are laid out as in tier 1. Then each hour of each pattern takes 4 lines,
  // its background and the 3 links: 14 + 2 * 24 * 4 = 206. Hour 7 of pattern 1 therefore starts at
  // 14 + 6 * 4 = 38, and pattern 2 at 14 + 24 * 4 = 110.
  ASSERT_EQ(deck.size(), 14u + 2 * 24 * 4);
  // Link contributions on, background left out; 'U' appears because these settings do not give
  // mixing, so the urban default applies.
  EXPECT_EQ(deck[3], "1 0 'U'");
  EXPECT_EQ(deck[5], "2 P");
  EXPECT_EQ(deck[6], "1 1 1 1 1 2 2");
  EXPECT_EQ(deck[7], "'Weekdays and weekends' 3");
  // Pattern 1, hour 7: half the volume, the signal data of the properties.
  const std::size_t hour7 = 14 + 6 * 4;
  EXPECT_EQ(deck[hour7], "7 2.50");
  EXPECT_EQ(deck[hour7 + 1], "1 500.00 5.00");
  EXPECT_EQ(deck[hour7 + 3], "3 90 40 2.0 400 45.50 1600 1 3");
  // Hour 8: the peak factor, and the signal table's red time and arrival rate.
  EXPECT_EQ(deck[hour7 + 4], "8 2.50");
  // 1000 * 1.25 = 1250 on links 1 and 2 alike: a table row names the road, and applies to every
  // link cut from it. The table has no ef column, so the emission factor stays at 5.
  EXPECT_EQ(deck[hour7 + 5], "1 1250.00 5.00");
  EXPECT_EQ(deck[hour7 + 6], "2 1250.00 5.00");
  // The two tables combine in one record: the factor scales the approach volume, 800 * 1.25 =
  // 1000, while the signal table replaces red 40 with 50 and arrival rate 3 with 4.
  EXPECT_EQ(deck[hour7 + 7], "3 90 50 2.0 1000 45.50 1600 1 4");
  EXPECT_EQ(deck[14 + 24 * 4], "1 2.50");  // pattern 2 starts
}

struct TableFault {
  const char* what;
  std::string traffic;
  std::string message;  // TABLE stands for the table's path
};

TEST(DeckRecords, TableFaults) {
  std::string complete = "link,pattern,hour,vph,ef\n";
  for (int h = 1; h <= 24; ++h) complete += "Main St,1," + std::to_string(h) + ",100,\n";
  const std::vector<TableFault> cases = {
      {"unknown road", complete + "Main Street,1,1,100,5\n", "TABLE:26: no road in the site file is named 'Main Street'"},
      {"second row for an hour", complete + "Main St,1,3,120,5\n",
       "TABLE:26: a second row for road 'Main St', pattern 1, hour 3"},
      {"hour missing", "link,pattern,hour,vph,ef\nMain St,1,1,100,5\n",
       "TABLE: road 'Main St' has no row for pattern 1, hour 2 (a road in the table needs all 24 hours of every "
       "pattern)"},
      {"pattern without a weekday", complete + "Main St,2,1,100,5\n",
       "TABLE:26: pattern 2 is not one of the weekday patterns 1 to 1"},
      {"hour 25", complete + "Main St,1,25,100,5\n", "TABLE:26: hour 25 is not 1 to 24"},
      {"not a number", "link,pattern,hour,vph,ef\nMain St,1,1,many,5\n", "TABLE:2: vph is not a number: \"many\""},
      {"unknown column", "link,pattern,hour,speed\n", "TABLE:1: unknown column 'speed'"},
      {"cells missing", "link,pattern,hour,vph,ef\nMain St,1,1,100\n", "TABLE:2: 4 cells where the header names 5"},
      {"nan", "link,pattern,hour,vph,ef\nMain St,1,1,nan,5\n", "TABLE:2: vph is not a number: \"nan\""},
      {"infinity", "link,pattern,hour,vph,ef\nMain St,1,1,100,-inf\n", "TABLE:2: ef is not a number: \"-inf\""},
      // The NUL is shown, and the message goes on after it.
      {"NUL in a cell", std::string("link,pattern,hour,vph,ef\nMain St,1,1,1") + '\0' + "00,5\n",
       "TABLE:2: vph is not a number: \"1\\000\""},
      {"a byte order mark, then a fault", "\xEF\xBB\xBFlink,pattern,hour,vph,ef\nMain St,1,1,x,5\n",
       "TABLE:2: vph is not a number: \"x\""},
  };
  for (const TableFault& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so that a deck left by one could not affect the check that the
    // next wrote none.
    DeckFolder folder;
    folder.write("traffic.csv", c.traffic);
    EXPECT_EQ(folder.run(kSite, {"--traffic", folder.path("traffic.csv")}), 1);
    std::string message = c.message;
    // Replaces the five letters of TABLE, so each expected message has to begin with that word.
    message.replace(0, 5, folder.path("traffic.csv"));
    EXPECT_EQ(folder.err(), "tarnwick-deck: " + message + "\n");
    EXPECT_FALSE(folder.exists("deck"));
  }
}

// A table that is not a file of text is refused before anything is written:
// a folder, and a device that never ends.
TEST(DeckRecords, TablesThatAreNoFiles) {
  DeckFolder folder;
  EXPECT_EQ(folder.run(kSite, {"--traffic", folder.path("")}), 1);
  EXPECT_EQ(folder.err(), "tarnwick-deck: the table " + folder.path("") + " is a folder\n");
  EXPECT_EQ(folder.run(kSite, {"--signals", "/dev/zero"}), 1);
  // The device never reports an end, so this message can only come if the reading itself stops at
  // the limit.
  EXPECT_EQ(folder.err(), "tarnwick-deck: the table /dev/zero is longer than 64 MiB; it cannot be a table\n");
  EXPECT_FALSE(folder.exists("deck"));
}

// A file of the deck that cannot be written is named with the system's reason.
TEST(DeckRecords, AWriteRefusalGivesTheSystemsReason) {
  DeckFolder folder;
  // A folder standing where the file should go makes opening it for writing fail even for a
  // superuser, whom read-only permissions would not stop.
  std::filesystem::create_directories(folder.path("deck/site.inp"));
  EXPECT_EQ(folder.run(kSite), 1);
  const std::string line = "tarnwick-deck: cannot write " + folder.path("deck/site.inp") + ": Is a directory\n";
  // Without this check, a shorter error text would make the subtraction below wrap round and
  // substr throw.
  ASSERT_GE(folder.err().size(), line.size()) << folder.err();
  EXPECT_EQ(folder.err().substr(folder.err().size() - line.size()), line);  // after the site's own warning
}

TEST(DeckRecords, SignalDataThatGivesNoQueue) {
  DeckFolder folder;
  // Cycle 60 less red 57 leaves 3 s of green, but it must exceed 2 s plus the lost time of 2 s, so
  // more than 4 s. The message counts features from 1 and names pattern 1, hour 1 even though no
  // table is given.
  const std::string noGreen =
      feature(R"("name": "Main St queue", "kind": "queue", "type": "AG", "height": 0, "width": 7, "lanes": 2,
                 "cycle": 60, "red": 57, "lost_time": 2, "approach_vph": 800, "idle_ef": 45)",
              lineString("[[13.405, 52.5202], [13.405, 52.522]]"));
  EXPECT_EQ(folder.run(featureCollection({kMainSt, noGreen, kSchool})), 1);
  EXPECT_EQ(folder.err(), "tarnwick-deck: " + folder.path("site.geojson") +
                              ": feature 2 (Main St queue): property 'lost_time' leaves the lane no capacity: the "
                              "green time (cycle - red) must exceed 2 s plus the lost time (pattern 1, hour 1)\n");
}

}  // namespace
