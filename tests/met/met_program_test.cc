// tarnwick-met from the command line: what it writes from a few hours, the
// times it reads (hour 24, the next day's 00:00, the year's last hour), and
// every refusal word for word, with nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "met/met_program.h"
#include "scratch_folder.h"

namespace {

// Wraps one command-line run. run() hands back the exit status, and the tests then look at err(),
// out() and the files in the folder. Tests that need other station options or another input path
// call runMetProgram themselves.
class MetFolder : public ScratchFolder {
 public:
  MetFolder() : ScratchFolder("tarnwick-met-test-") {}

  // Runs tarnwick-met on obs.csv holding the text, writing out.met.
  int run(const std::string& csv, std::vector<std::string> extra = {}) {
    write("obs.csv", csv);
    // No year is given for either station, so the years in the met file's first line come from the
    // observations: hours of 2024 give "14735 2024 14735 2024".
    std::vector<std::string> args = {"-o", path("out.met"), "--surface-station", "14735", "--upper-air-station",
                                     "14735"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The input path goes last, after the extra options, so that each option stays next to its
    // value.
    args.push_back(path("obs.csv"));
    return runProgram(runMetProgram, args);
  }
};

// Added where the observations have no mixing height columns, because a run that finds a height in
// neither a column nor a setting is refused before any hour is written.
const std::vector<std::string> kMixing = {"--mixing-height-rural-m", "900", "--mixing-height-urban-m", "1200"};

// Covers every conversion between the columns and the fixed-width records at once, so the expected
// text also pins field widths and decimals.
TEST(MetProgram, WritesTheFileInTheEnginesLayout) {
  MetFolder folder;
  // From-directions, knots and degrees F; hour 24 written T24:00, then the next day's first hour.
  const std::string csv =
      "time,wind_from_deg,wind_speed_kt,temperature_f,stability,mixing_height_rural_m,mixing_height_urban_m,rh\n"
      "2024-03-15T23:00,270,10,50,D,800,1000.04,55\n"
      "2024-03-15T24:00,90.5,1,32,f,750.5,999.96,60\n"
      "2024-03-16T01:00,0,0,-40,7,700,900,61\n";
  ASSERT_EQ(folder.run(csv), 0) << folder.err();
  // Directions turn by 180 degrees, from 270 to toward 90, and from 0 to 180 even with no wind. 10
  // knots are 5.14 m/s, and 50 degrees F are 283.15 K, written as 283.1. Class f becomes 6, and
  // 999.96 m rounds to 1000.0. T24:00 stays on the 15th as hour 24, while the hour after it is
  // hour 1 of the 16th, with month, day and hour each padded to two places.
  EXPECT_EQ(folder.read("out.met"),
            "14735 2024 14735 2024\n"
            "24 31523    90.00     5.14 283.1 4  800.0 1000.0\n"
            "24 31524   270.50     0.51 273.1 6  750.5 1000.0\n"
            "24 316 1   180.00     0.00 233.1 7  700.0  900.0\n");
  // The two calm hours are the one of 1 knot, which is 0.51 m/s, and the one of 0.
  EXPECT_NE(folder.out().find("Calm hours:    2 (wind speed below 1 m/s)"), std::string::npos) << folder.out();
  // The rh column is no fault: the run succeeds without it and names it in the summary, so that a
  // misspelt heading can be noticed.
  EXPECT_NE(folder.out().find("Left aside:    columns rh"), std::string::npos) << folder.out();
  EXPECT_EQ(folder.err(), "");
}

// Each case gives two hours in a row in a different notation. The first is compared in the met
// file. The second is tested by the run succeeding: no gap filling is asked for, so a time not
// read as the very next hour would be refused as missing, repeated or out of order.
TEST(MetProgram, TimesOfTheHourEnding) {
  struct TimeCase {
    const char* what;
    std::string cells;  // date,hour or time, for two hours in a row
    std::string firstRecordStart;
  };
  // The record starts with two places each for year, month, day and hour: "24 31523" is 2024,
  // March, the 15th, hour 23. A T24:00:00 on 29 February stays on that day, giving "24 22924".
  const std::vector<TimeCase> cases = {
      {"the next day's 00:00 is hour 24", "time\n2024-03-15T23:00\n2024-03-16T00:00\n", "24 31523"},
      {"date and hour 24", "date,hour\n2024-03-15,23\n2024-03-15,24\n", "24 31523"},
      {"date and hour 0 of the next day", "date,hour\n2024-03-15,23\n2024-03-16,0\n", "24 31523"},
      {"1 January 00:00 is the last hour of the year", "time\n2024-12-31T23:00\n2025-01-01T00:00\n", "241231231"},
      {"29 February of a leap year, seconds and a blank for the T", "time\n2024-02-29T24:00:00\n2024-03-01 01:00\n",
       "24 22924"},
  };
  for (const TimeCase& c : cases) {
    MetFolder folder;
    std::string csv;
    // The first line of the cells holds the time headings and the others the times. The same wind,
    // temperature and class columns are appended to each, so that the cases differ in nothing but
    // their times.
    std::istringstream lines(c.cells);
    std::string line;
    std::getline(lines, line);
    csv = line + ",wind_toward_deg,wind_speed_ms,temperature_k,stability\n";
    while (std::getline(lines, line)) csv += line + ",10,2,280,4\n";
    ASSERT_EQ(folder.run(csv, kMixing), 0) << c.what << ": " << folder.err();
    const std::string met = folder.read("out.met");
    // Skips the station line and compares the eight characters of the date and hour, leaving the
    // weather values out of it.
    EXPECT_EQ(met.substr(met.find('\n') + 1, 8), c.firstRecordStart.substr(0, 8)) << c.what;
  }
}

// Follows the whole path from cloud, ceiling, wind speed and site to the class digit, and at the
// same time the choice of a mixing height by hour of the day.
TEST(MetProgram, TurnersClassAndMixingHeightsByHour) {
  MetFolder folder;
  // Albany, NY (42.75 N, 73.8 W, UTC-5), 21 June, sunrise about 04:20 standard time: clear with
  // 1 m/s (2 knots) in the hours ending 04:00 and 05:00, whose middles fall before one hour after
  // sunrise (night, index -2: G); overcast below 7,000 ft in the hour ending 06:00 (index 0: D).
  std::string heights;
  // Builds "100,200,...,2400", one height for each hour ending 1 to 24. The height shows which
  // entry was taken: hours 4, 5 and 6 must give 400, 500 and 600 m. The single urban height serves
  // every hour.
  for (int h = 1; h <= 24; ++h) heights += (h > 1 ? "," : "") + std::to_string(100 * h);
  const std::string csv =
      "time,wind_from_deg,wind_speed_ms,temperature_c,cloud_tenths,ceiling_m\n"
      "2024-06-21T04:00,180,1,15,0,none\n"
      "2024-06-21T05:00,180,1,15,0,none\n"
      "2024-06-21T06:00,180,1,15,10,1000\n";
  // The site has to be given here, since the class is worked out from the sun and there is no
  // stability column.
  ASSERT_EQ(folder.run(csv, {"--lat", "42.75", "--lon", "-73.8", "--utc-offset", "-5", "--mixing-height-rural-m",
                             heights, "--mixing-height-urban-m", "1500"}),
            0)
      << folder.err();
  const std::string met = folder.read("out.met");
  // With sunrise at about 04:20, night lasts until about 05:20. The middles 03:30 and 04:30 fall
  // before that and give 7; the middle 05:30 falls after it. The ceiling of 1000 m is about 3,280
  // ft, well below 7,000, so the third hour gives 4.
  EXPECT_EQ(met.substr(met.find('\n') + 1),
            "24 621 4     0.00     1.00 288.1 7  400.0 1500.0\n"
            "24 621 5     0.00     1.00 288.1 7  500.0 1500.0\n"
            "24 621 6     0.00     1.00 288.1 4  600.0 1500.0\n");

  // By day, clear, 2 knots: the sun at about 70 degrees at 12:30 standard time (index 4: A), at
  // about 21 degrees at 17:30 (index 2: B); at 19:30, within an hour of sunset (19:38), night (G).
  const std::pair<const char*, char> day[] = {{"13:00", '1'}, {"18:00", '2'}, {"20:00", '7'}};
  // One run for each hour, because 13:00, 18:00 and 20:00 in a single file would be refused for
  // the hours missing between them.
  for (const auto& [hour, expected] : day) {
    MetFolder one;
    ASSERT_EQ(one.run("time,wind_from_deg,wind_speed_ms,temperature_c,cloud_tenths,ceiling_ft\n2024-06-21T" +
                          std::string(hour) + ",180,1,15,0,none\n",
                      {"--lat", "42.75", "--lon", "-73.8", "--utc-offset", "-5", "--mixing-height-rural-m", "800",
                       "--mixing-height-urban-m", "900"}),
              0);
    // The station line takes 22 characters with its line end, and the class digit stands at offset
    // 33 of the record: 8 for the date and hour, 9 each for direction and speed, 6 for the
    // temperature, then a blank. The sum holds only with five-digit stations and four-digit years.
    EXPECT_EQ(one.read("out.met")[22 + 33], expected) << "hour ending " << hour;
  }
}

// One faulty input with the whole message it must bring. extra holds the options of the case; the
// loop adds mixing heights unless the case sets its own.
struct Refusal {
  const char* what;
  std::string csv;
  std::vector<std::string> extra;
  std::string message;  // OBS stands for the observations' path
};

// Each case must end with status 1, exactly one message and no met file. The wording is compared
// in full, so a changed message in the program needs the same change here.
TEST(MetProgram, RefusalsNameFileLineAndColumn) {
  const std::string head = "time,wind_from_deg,wind_speed_ms,temperature_c,stability\n";
  const std::string h1 = "2024-03-15T01:00,270,3,10,D\n";
  const std::string h2 = "2024-03-15T02:00,270,3,10,D\n";
  const std::string h4 = "2024-03-15T04:00,270,3,10,D\n";
  const std::vector<Refusal> cases = {
      {"a missing hour", head + h1 + h2 + h4, {},
       "OBS:4: column 1 (time): the hour ending 2024-03-15T03:00 is missing (the hour before is 2024-03-15T02:00); "
       "--fill-gaps 1 would carry the hour before forward"},
      {"a gap longer than --fill-gaps", head + h1 + h4, {"--fill-gaps", "1"},
       "OBS:3: column 1 (time): 2 hours are missing, from the hour ending 2024-03-15T02:00 on (the hour before is "
       "2024-03-15T01:00); --fill-gaps 2 would carry the hour before forward"},
      {"a repeated hour", head + h1 + h2 + h2, {},
       "OBS:4: column 1 (time): the hour ending 2024-03-15T02:00 is given twice (first at line 3)"},
      {"a time out of order", head + h2 + h1, {},
       "OBS:3: column 1 (time): 2024-03-15T01:00 comes after 2024-03-15T02:00: the hours must run in order"},
      {"across a year end",
       head + "2024-12-31T23:00,270,3,10,D\n2025-01-01T00:00,270,3,10,D\n2025-01-01T01:00,270,3,10,D\n", {},
       "OBS:4: column 1 (time): 2025-01-01T01:00 is in 2025, the hours before it in 2024: one met data file holds one "
       "year"},
      {"a file starting at 1 January 00:00", head + "2025-01-01T00:00,270,3,10,D\n2025-01-01T01:00,270,3,10,D\n", {},
       "OBS:3: column 1 (time): 2025-01-01T01:00 is in 2025, the hours before it in 2024: one met data file holds one "
       "year (the first line's 00:00 ends 31 December: the times are of the hour's end)"},
      {"a speed out of the file's range", head + "2024-03-15T01:00,270,100.01,10,D\n", {},
       "OBS:2: column 3 (wind_speed_ms): 100.01 m/s is outside the met data file's range, 0 to 100 m/s"},
      {"a converted temperature out of range",
       "time,wind_from_deg,wind_speed_ms,temperature_f,stability\n2024-03-15T01:00,270,3,-46,D\n", {},
       "OBS:2: column 4 (temperature_f): -46 degrees F (229.8 K) is outside the met data file's range, 230 to 320 K"},
      {"a direction out of range", head + "2024-03-15T01:00,361,3,10,D\n", {},
       "OBS:2: column 2 (wind_from_deg): 361 degrees is outside the met data file's range, 0 to 360 degrees"},
      {"a unit it cannot tell", "time,wind_from_deg,wind_speed,temperature_c,stability\n", {},
       "OBS:1: column 3 (wind_speed): the unit of this column cannot be told: name it wind_speed_ms, wind_speed_kt or "
       "wind_speed_mph"},
      {"a temperature without its unit", "time,wind_from_deg,wind_speed_ms,temp,stability\n", {},
       "OBS:1: column 4 (temp): the unit of this column cannot be told: name it temperature_c, temperature_k or "
       "temperature_f"},
      {"a blank cell", head + "2024-03-15T01:00,270,,10,D\n", {},
       "OBS:2: column 3 (wind_speed_ms): the cell is blank: every hour needs a value"},
      {"a cell that is not a number", head + "2024-03-15T01:00,270,3 m/s,10,D\n", {},
       "OBS:2: column 3 (wind_speed_ms): \"3 m/s\" is not a number"},
      {"not a time", head + "2024-03-15T01:30,270,3,10,D\n", {},
       "OBS:2: column 1 (time): \"2024-03-15T01:30\" is not a time such as 2024-03-15T01:00 (the hour ending, on the "
       "hour, in local standard time)"},
      {"an hour past 24", "date,hour,wind_from_deg,wind_speed_ms,temperature_c,stability\n2024-03-15,25,270,3,10,D\n",
       {}, "OBS:2: column 2 (hour): \"25\" is not an hour ending from 1 to 24"},
      {"no such date", "date,hour,wind_from_deg,wind_speed_ms,temperature_c,stability\n2023-02-29,1,270,3,10,D\n",
       {}, "OBS:2: column 1 (date): \"2023-02-29\" is not a date such as 2024-03-15"},
      {"not a class", head + "2024-03-15T01:00,270,3,10,H\n", {},
       "OBS:2: column 5 (stability): \"H\" is not a stability class (A to G, or 1 to 7)"},
      {"a cell too few", head + "2024-03-15T01:00,270,3,10\n", {}, "OBS:2: 4 cells where the header names 5"},
      {"a quantity given twice", "time,wind_from_deg,wind_toward_deg\n", {},
       "OBS:1: column 3 (wind_toward_deg): the wind direction is given already by column 2 (wind_from_deg)"},
      {"no wind speed", "time,wind_from_deg,temperature_c,stability\n", {},
       "OBS:1: no column gives the wind speed (wind_speed_ms, wind_speed_kt or wind_speed_mph)"},
      {"neither class nor sky", "time,wind_from_deg,wind_speed_ms,temperature_c,cloud_tenths\n", {},
       "OBS:1: no column gives the stability class (stability), nor the cloud cover and ceiling it can be worked out "
       "from (cloud_tenths or cloud_oktas, and ceiling_ft or ceiling_m)"},
      {"Turner's method without the site", "time,wind_from_deg,wind_speed_ms,temperature_c,cloud_oktas,ceiling_ft\n",
       {"--lat", "40"},
       "OBS:1: the stability class is worked out from the sun at the site: give its latitude, longitude and UTC "
       "offset (--lat, --lon, --utc-offset, or lat, lon and utc_offset in the settings file)"},
      {"oktas above 9",
       "time,wind_from_deg,wind_speed_ms,temperature_c,cloud_oktas,ceiling_ft\n2024-03-15T01:00,270,3,10,10,none\n",
       {"--lat", "40", "--lon", "-75", "--utc-offset", "-5"},
       "OBS:2: column 5 (cloud_oktas): \"10\" is not a whole number from 0 to 9"},
      {"no mixing height", head, {"--mixing-height-rural-m", "800"},
       "OBS:1: no column gives the urban mixing height (mixing_height_urban_m), nor does a setting"},
      {"a quote left open", head + "2024-03-15T01:00,\"270,3,10,D\n", {},
       "OBS:2: column 2: a quoted cell is not closed"},
  };
  for (const Refusal& c : cases) {
    MetFolder folder;
    std::vector<std::string> extra = c.extra;
    // The case without an urban height sets the rural one alone. Adding kMixing there would supply
    // the very setting whose absence is tested.
    const bool ownMixing = std::find(extra.begin(), extra.end(), "--mixing-height-rural-m") != extra.end();
    if (!ownMixing) extra.insert(extra.end(), kMixing.begin(), kMixing.end());
    EXPECT_EQ(folder.run(c.csv, extra), 1) << c.what;
    std::string message = c.message;
    // The path is known only once the folder exists, so it is put in here. Only an OBS at the very
    // start of the message is replaced.
    if (message.rfind("OBS", 0) == 0) message.replace(0, 3, folder.path("obs.csv"));
    // Equality, not a search, so a second message or a stray warning would fail the case too.
    EXPECT_EQ(folder.err(), "tarnwick-met: " + message + "\n") << c.what;
    EXPECT_FALSE(folder.exists("out.met")) << c.what << ": something was written";
    EXPECT_EQ(folder.out(), "") << c.what;
  }
}

// The lower limit is itself outside the range: 0.01 m is refused, and the message says "above
// 0.01". The records carry one decimal, in which such a height would read 0.0.
TEST(MetProgram, MixingHeightOfTheColumnAboveTheEnginesFloor) {
  MetFolder folder;
  const std::string csv =
      "time,wind_from_deg,wind_speed_ms,temperature_c,stability,mixing_height_rural_m,mixing_height_urban_m\n"
      "2024-03-15T01:00,270,3,10,D,0.01,500\n";
  // No mixing options are passed, since both heights come from columns; the fault therefore names
  // the column and its line.
  EXPECT_EQ(folder.run(csv), 1);
  EXPECT_EQ(folder.err(), "tarnwick-met: " + folder.path("obs.csv") +
                              ":2: column 6 (mixing_height_rural_m): 0.01 m is outside the met data file's range, "
                              "above 0.01 to 99999.9 m\n");
}

// Between 01:00 and 04:00 two hours are missing, exactly as many as --fill-gaps 2 allows.
TEST(MetProgram, FillsShortGapsAndSaysWhere) {
  MetFolder folder;
  const std::string csv =
      "time,wind_toward_deg,wind_speed_ms,temperature_k,stability\n"
      "2024-03-15T01:00,10,2,280,4\n"
      "2024-03-15T04:00,20,3,281,5\n";
  ASSERT_EQ(folder.run(csv, {"--fill-gaps", "2", "--mixing-height-rural-m", "800", "--mixing-height-urban-m", "900"}),
            0);
  // A filled gap is no failure: the status is 0 and the met file is written, yet the notice goes
  // to the error stream. It names the line of the hour after the gap, where the gap was found.
  EXPECT_EQ(folder.err(), "tarnwick-met: " + folder.path("obs.csv") +
                              ":3: filled 2 missing hours, ending 2024-03-15T02:00 to 2024-03-15T03:00, with the hour "
                              "before\n");
  // Hours 2 and 3 repeat the values of hour 1 under their own times; nothing is interpolated
  // toward hour 4. The direction is given as toward, so 10 stays 10.
  EXPECT_EQ(folder.read("out.met"),
            "14735 2024 14735 2024\n"
            "24 315 1    10.00     2.00 280.0 4  800.0  900.0\n"
            "24 315 2    10.00     2.00 280.0 4  800.0  900.0\n"
            "24 315 3    10.00     2.00 280.0 4  800.0  900.0\n"
            "24 315 4    20.00     3.00 281.0 5  800.0  900.0\n");
}

// Calls the program directly, because run() would pass the stations as options and here they must
// come from the settings file.
TEST(MetProgram, SettingsFileAndItsFaults) {
  MetFolder folder;
  // A byte order mark and CR line ends, as some editors save.
  folder.write("site.txt",
               "\xEF\xBB\xBF# Albany\rsurface_station = 14735\rsurface_year = 24\rupper_air_station = 54775\r"
               "upper_air_year = 24\rmixing_height_rural_m = 700\rmixing_height_urban_m = 900\r");
  const std::string csv = "time,wind_toward_deg,wind_speed_ms,temperature_k,stability\n2024-03-15T01:00,10,2,280,4\n";
  folder.write("obs.csv", csv);
  std::ostringstream out, err;
  ASSERT_EQ(runMetProgram({"-s", folder.path("site.txt"), "-o", folder.path("out.met"), folder.path("obs.csv")}, out,
                          err),
            0)
      << err.str();
  EXPECT_EQ(folder.read("out.met").substr(0, 22), "14735 24 54775 24\n24 3");

  folder.write("bad.txt", "surface_station = 14735\r\n\r\nmixing_height_rural_m = 700, 800\r\n");
  std::ostringstream out2, err2;
  // The observations are the ones that were just read without fault, so the refusal can only come
  // from the settings.
  EXPECT_EQ(runMetProgram({"-s", folder.path("bad.txt"), "-o", folder.path("x.met"), folder.path("obs.csv")}, out2,
                          err2),
            1);
  EXPECT_EQ(err2.str(), "tarnwick-met: " + folder.path("bad.txt") +
                            ":3: mixing_height_rural_m needs one height, or 24 (one for each hour ending 1 to 24), not "
                            "2\n");
  EXPECT_FALSE(folder.exists("x.met"));
}

// What is not an observations file is refused before anything is read
// into memory: /dev/zero would otherwise be read until memory ran out.
TEST(MetProgram, RefusesWhatIsNotAFile) {
  MetFolder folder;
  // A folder can be opened by name like a file on some systems, so it gets a message of its own
  // instead of a read error.
  std::filesystem::create_directory(folder.path("sub"));
  const struct {
    std::string input, message;
  } cases[] = {
      {folder.path("sub"), "the observations file " + folder.path("sub") + " is a folder"},
      {"/dev/zero", "the observations file /dev/zero is longer than 64 MiB; it cannot be an observations file"},
      {folder.path("none.csv"), "cannot open the observations file " + folder.path("none.csv") +
                                    ": No such file or directory"},
  };
  // These messages carry no line or column, since the fault lies with the input as a whole. The
  // stations are given so that their absence cannot be what is refused.
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(runMetProgram({"-o", folder.path("out.met"), "--surface-station", "1", "--upper-air-station", "2", c.input},
                            out, err),
              1)
        << c.input;
    EXPECT_EQ(err.str(), "tarnwick-met: " + c.message + "\n");
    EXPECT_FALSE(folder.exists("out.met"));
  }
}

}  // namespace
