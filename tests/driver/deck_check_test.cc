// tarnwick --check: every good deck checks with no error and leaves its
// folder as it was; the summary counts what the deck holds. (The catalogue of
// bad decks compares a check with the run of each case: bad_deck_test.cc.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "deck_runner.h"
#include "test_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TARNWICK_SOURCE_DIR;

// The decks that run to a normal end: the good test decks and the examples.
std::vector<fs::path> goodDecks() {
  std::vector<fs::path> decks;
  for (const auto& entry : fs::directory_iterator(kSource / "tests" / "decks"))
    if (entry.is_directory() && fileContent(entry.path() / "expect" / "status") == "0\n") decks.push_back(entry.path());
  for (const char* example : {"first-road", "intersection"}) decks.push_back(kSource / "examples" / example);
  std::sort(decks.begin(), decks.end());
  return decks;
}

class GoodDeck : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoodDeck, ChecksWithNoErrorAndWritesNothing) {
  DeckRunner runner;
  runner.copyDeck(GetParam());
  const auto before = runner.snapshot();
  EXPECT_EQ(runner.check(), 0) << runner.console();
  EXPECT_EQ(runner.snapshot(), before) << "the check changed the deck's folder";
  EXPECT_NE(runner.console().find(" Check: no error found."), std::string::npos) << runner.console();
  EXPECT_EQ(runner.console().find("Program terminated normally"), std::string::npos);
}

std::string deckName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.parent_path().filename().string() + "_" + info.param.filename().string();
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(GoodDecks, GoodDeck, ::testing::ValuesIn(goodDecks()), deckName);

TEST(DeckCheck, CoversTheGoodDecks) { EXPECT_GE(goodDecks().size(), 3u); }

// The catalogue's base deck with three records of the day before the run
// period and a calm hour; the outputs of an earlier run are in the folder.
TEST(DeckCheck, SummaryCountsTheDeckAndLeavesEarlierOutputsAlone) {
  DeckRunner runner;
  runner.copyDeck(kSource / "tests" / "decks" / "bad" / "base");
  std::string met = runner.read("met.dat");
  const size_t firstRecord = met.find('\n') + 1;
  met.insert(firstRecord,
             " 9 1 122   300.00     3.00 275.0 2  800.0  600.0\n"
             " 9 1 123   300.00     3.00 275.0 2  800.0  600.0\n"
             " 9 1 124   300.00     3.00 275.0 2  800.0  600.0\n");
  const std::string hour5 = " 9 1 2 5    75.00     4.00";
  met.replace(met.find(hour5), hour5.size(), " 9 1 2 5    75.00     0.50");
  runner.write("met.dat", met);
  runner.write("report.out", "the report of an earlier run\n");
  runner.write("msg.out", "");
  const auto before = runner.snapshot();

  ASSERT_EQ(runner.check(), 0) << runner.console();
  EXPECT_EQ(runner.snapshot(), before);
  const std::string console = runner.console();
  const std::string summary = console.substr(console.rfind("\n \n") + 1);
  EXPECT_EQ(summary,
            " \n"
            " Check: no error found.\n"
            "   Links:       1 (1 free-flow, 0 queue)\n"
            "   Receptors:   1\n"
            "   Run period:  Julian days 2 to 2 of 2009, 24 hours\n"
            "   Met data:    24 hours found, 1 calm (wind speed below 1 m/s); 3 records before the run period "
            "passed over\n");
  // Up to the summary the console is the run's, up to the hour loop.
  DeckRunner run;
  run.copyDeck(runner.dir());
  ASSERT_EQ(run.run(), 0);
  const std::string shared = console.substr(0, console.rfind("\n \n") + 1);
  EXPECT_EQ(run.console().substr(0, shared.size()), shared);
  EXPECT_EQ(run.console().substr(shared.size()).rfind(" \n ENTERING MAIN PROCESSING LOOP\n", 0), 0u);
}

// A main input file that ends before its first record makes a run of the
// closing lines only: the check says so and finds no error.
TEST(DeckCheck, EmptyMainInputIsNoError) {
  DeckRunner runner;
  runner.copyDeck(kSource / "tests" / "decks" / "bad" / "base");
  runner.write("main.inp", "");
  EXPECT_EQ(runner.check(), 0);
  EXPECT_NE(runner.console().find("The main input file ends before its first record"), std::string::npos)
      << runner.console();
  EXPECT_FALSE(runner.exists("report.out"));
}

}  // namespace

// A check keeps its work files in memory: when that memory cannot be had,
// it ends as a run out of memory does, and says nothing of a file it never
// writes. (The limit stands for the process's memory limit.)
TEST(DeckCheck, OutOfMemoryForTheWorkFilesIsSaidAsSuch) {
  DeckRunner deck;
  deck.copyDeck(std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples/intersection");
  const auto before = deck.snapshot();
  EXPECT_EQ(deck.run([](RunState& state) { state.files.memoryWorkFileLimit = 200; }, RunMode::kCheck), 1);
  const std::string line = "Internal error: out of memory (std::bad_alloc).";
  EXPECT_EQ(deck.console().substr(deck.console().size() - line.size() - 2), " " + line + "\n");
  EXPECT_EQ(deck.errors(), "tarnwick: Internal error: out of memory (std::bad_alloc)\n");
  EXPECT_EQ(deck.snapshot(), before);
}
