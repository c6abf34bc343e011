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
      {"bad main input", [&] { runner.write("intersection.inp", "'title' x\r\n"); }, "cannot be read: "},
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
