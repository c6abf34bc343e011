// The program on real run directories: a finished run, and the faults that
// keep it from drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "deck_runner.h"
#include "map/map_program.h"

namespace fs = std::filesystem;

namespace {

struct MapResult {
  int status;
  std::string out, err;
};

MapResult runMap(const fs::path& dir) {
  std::ostringstream out, err;
  const int status = runMapProgram(dir, out, err);
  return {status, out.str(), err.str()};
}

// The bundled example deck, run in a scratch directory.
class FinishedRun : public ::testing::Test {
 protected:
  DeckRunner runner;
  void SetUp() override {
    runner.copyDeck(fs::path(TARNWICK_SOURCE_DIR) / "examples" / "intersection");
    ASSERT_EQ(runner.run(), 0);
  }
};

}  // namespace

TEST_F(FinishedRun, WritesThePictureBesideTheRun) {
  const MapResult r = runMap(runner.dir());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("tarnwick-map.svg"), std::string::npos);
  const std::string svg = runner.read("tarnwick-map.svg");
  EXPECT_NE(svg.find("Run period 15 January 2024 to 18 January 2024, 96 hours"), std::string::npos);
  EXPECT_NE(svg.find("Harbour Rd &amp; Elm St intersection"), std::string::npos);
  // The wind rose counts the calm hours of the run period (15 to 18 January) in the met file.
  std::istringstream met(runner.read("intersection.met"));
  std::string record;
  std::getline(met, record);
  int calm = 0;
  while (std::getline(met, record))
    if (std::stoi(record.substr(4, 2)) >= 15 && std::stod(record.substr(17, 9)) < 1.0) calm += 1;
  EXPECT_NE(svg.find(">" + std::to_string(calm) + " of 96 hours ("), std::string::npos) << calm;
  EXPECT_EQ(svg.find("could not be read"), std::string::npos);
}

TEST_F(FinishedRun, FaultsGiveAMessageAndStatusOne) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"CSV of another run", [&] { runner.write("intersection.csv", " Time Series Output\r\nYYYY,MM,DD,HH,JDY,A\r\n"); },
       "intersection.csv has 1 receptor columns, the main input file 12 receptors"},
      {"unreadable CSV", [&] { runner.write("intersection.csv", "nothing\r\n"); }, "no name line"},
      {"no CSV", [&] { fs::remove(runner.dir() / "intersection.csv"); }, "hourly CSV POS file"},
      {"bad main input", [&] { runner.write("intersection.inp", "'title' x\r\n"); }, "intersection.inp:"},
      {"no met file", [&] { fs::remove(runner.dir() / "intersection.met"); }, "met data file"},
      {"no control file", [&] { fs::remove(runner.dir() / "tarnk.ctl"); }, "no tarnk.ctl"},
  };
  for (const Case& c : cases) {
    c.spoil();
    const MapResult r = runMap(runner.dir());
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.rfind("tarnwick-map: ", 0), 0u) << c.what;
  }
}

// The picture never replaces a file of the run: not when the control file
// names it, nor when a link stands at its name.
TEST_F(FinishedRun, APictureThatWouldReplaceARunFileIsRefused) {
  const std::string csv = runner.read("intersection.csv");
  fs::create_symlink("intersection.csv", runner.dir() / "tarnwick-map.svg");
  MapResult r = runMap(runner.dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarnwick-map: The site picture (" + (runner.dir() / "tarnwick-map.svg").string() +
                       ") and the hourly CSV file (" + (runner.dir() / "intersection.csv").string() +
                       ") are the same file: nothing was written.\n");
  EXPECT_EQ(runner.read("intersection.csv"), csv);

  fs::remove(runner.dir() / "tarnwick-map.svg");
  std::string control = runner.read("tarnk.ctl");
  control.replace(control.find("intersection.out"), 16, "tarnwick-map.svg");
  runner.write("tarnk.ctl", control);
  fs::rename(runner.dir() / "intersection.out", runner.dir() / "tarnwick-map.svg");
  const std::string report = runner.read("tarnwick-map.svg");
  r = runMap(runner.dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The site picture and the report file are the same file"), std::string::npos) << r.err;
  EXPECT_EQ(runner.read("tarnwick-map.svg"), report);
}

// What tarnwick says of a met file whose header does not match, said alike;
// a device is no run file; a folder that cannot be entered is a usage error.
TEST_F(FinishedRun, FaultsAreSaidAsTheRunSaysThem) {
  const fs::path dir = runner.dir();
  DeckRunner twin;
  twin.copyDeck(dir);
  std::string met = twin.read("intersection.met");
  met.replace(0, met.find_first_of(" ,"), "99999");
  twin.write("intersection.met", met);
  ASSERT_EQ(twin.run(), 1);
  const std::string said = twin.errors().substr(twin.errors().rfind("tarnwick: ") + 10);
  const std::string goodMet = runner.read("intersection.met");
  runner.write("intersection.met", met);
  MapResult r = runMap(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tarnwick-map: " + (dir / said).string());  // the place as the map names the file
  runner.write("intersection.met", goodMet);

  std::string control = runner.read("tarnk.ctl");
  control.replace(control.find("intersection.csv"), 16, "'/dev/null'");
  runner.write("tarnk.ctl", control);
  r = runMap(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/dev/null is not a regular file"), std::string::npos) << r.err;

  r = runMap(dir / "no such folder");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tarnwick-map: cannot change to the directory " + (dir / "no such folder").string() +
                       ": No such file or directory\n");
}
