// Every folder under tests/decks (but bad/) that holds an expect/ folder is a
// small run whose records are pinned (tests/decks/README.md): the deck's
// files, and in expect/ the exit status ("status"), the console output
// ("console"), standard error ("stderr", checked when the file is there) and
// the exact contents of written files ("absent.NAME" says that NAME must not
// be written). The run reads the test runs' stepping clock (test_run.h), so
// the page headers are compared as they stand. The catalogue of bad decks
// (tests/decks/bad) is a table of edits to one base deck, run by
// bad_deck_test.cc.
//
// The expectations are the program's own outputs, kept: a regression pin,
// not a check of the numbers. With TARNWICK_UPDATE_DECKS=1 they are
// rewritten from the current outputs and every deck test fails, saying so
// (review the diff, then run again without it); any other value of it is an
// error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "deck_runner.h"
#include "dispersion/lane_kernels.h"
#include "test_text.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> findDecks() {
  std::vector<fs::path> decks;
  const fs::path root = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "decks";
  if (fs::exists(root))
    for (const auto& entry : fs::directory_iterator(root))
      if (entry.is_directory() && entry.path().filename() != "bad" && fs::exists(entry.path() / "expect"))
        decks.push_back(entry.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

class Deck : public ::testing::TestWithParam<fs::path> {};

// Runs the deck in deckDir in runner; returns the exit status.
int runDeck(DeckRunner& runner, const fs::path& deckDir) {
  for (const auto& entry : fs::directory_iterator(deckDir))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), runner.dir() / entry.path().filename());
  return runner.run();
}

// The run's status, console, standard error and written files against expect/.
void expectOutputs(const DeckRunner& runner, int status, const fs::path& expectDir) {
  EXPECT_EQ(std::to_string(status) + "\n", fileContent(expectDir / "status"));
  EXPECT_EQ(runner.console(), fileContent(expectDir / "console"));
  if (fs::exists(expectDir / "stderr")) {
    EXPECT_EQ(runner.errors(), fileContent(expectDir / "stderr")) << "stderr";
  }
  for (const auto& entry : fs::directory_iterator(expectDir)) {
    std::string name = entry.path().filename().string();
    if (name == "status" || name == "console" || name == "stderr") continue;
    if (name.rfind("absent.", 0) == 0) {
      EXPECT_FALSE(runner.exists(name.substr(7))) << name.substr(7) << " should not exist";
      continue;
    }
    EXPECT_EQ(runner.read(name), fileContent(entry.path())) << "file " << name;
  }
}

TEST_P(Deck, RecordsMatchThePin) {
  const fs::path& deckDir = GetParam();
  DeckRunner runner;
  const int status = runDeck(runner, deckDir);

  const fs::path expectDir = deckDir / "expect";
  if (const char* update = std::getenv("TARNWICK_UPDATE_DECKS")) {
    ASSERT_STREQ(update, "1") << "TARNWICK_UPDATE_DECKS must be 1 (rewrite the expectations) or unset";
    std::ofstream(expectDir / "status") << status << "\n";
    std::ofstream(expectDir / "console", std::ios::binary) << runner.console();
    if (!runner.errors().empty() || fs::exists(expectDir / "stderr"))
      std::ofstream(expectDir / "stderr", std::ios::binary) << runner.errors();
    for (const auto& entry : fs::directory_iterator(expectDir)) {
      std::string name = entry.path().filename().string();
      if (name != "status" && name != "console" && name != "stderr" && name.rfind("absent.", 0) != 0 &&
          name.rfind("unchanged.", 0) != 0)
        std::ofstream(entry.path(), std::ios::binary) << runner.read(name);
    }
    FAIL() << "expectations of " << deckDir.string() << " rewritten from this run (TARNWICK_UPDATE_DECKS=1): "
           << "review the diff, then run again without TARNWICK_UPDATE_DECKS";
  }
  expectOutputs(runner, status, expectDir);
}

// Every deck gives its pinned records whichever lane kernels run; a set
// this processor cannot run is skipped, saying so.
class DecksWithLaneSet : public ::testing::TestWithParam<std::string> {};

TEST_P(DecksWithLaneSet, RecordsMatchThePins) {
  const std::string before = chosenLaneKernels().name;
  std::string why;
  for (const LaneKernels& k : laneKernels())
    if (GetParam() == k.name && !k.runsHere()) GTEST_SKIP() << "this processor cannot run the " << k.name << " lane kernels";
  ASSERT_TRUE(chooseLaneKernels(GetParam(), why)) << why;
  for (const fs::path& deckDir : findDecks()) {
    SCOPED_TRACE(deckDir.filename().string());
    DeckRunner runner;
    const int status = runDeck(runner, deckDir);
    expectOutputs(runner, status, deckDir / "expect");
  }
  ASSERT_TRUE(chooseLaneKernels(before, why)) << why;
}

std::vector<std::string> laneSetNames() {
  std::vector<std::string> names;
  for (const LaneKernels& k : laneKernels()) names.push_back(k.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EverySet, DecksWithLaneSet, ::testing::ValuesIn(laneSetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

std::string deckName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Decks, Deck, ::testing::ValuesIn(findDecks()), deckName);

// Without its folders the deck tests above would be zero tests that pass.
TEST(DeckFolders, HoldGoodDecks) {
  EXPECT_FALSE(findDecks().empty()) << "no deck with an expect/ folder in tests/decks";
}

}  // namespace
