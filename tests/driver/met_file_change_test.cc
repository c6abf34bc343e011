// The link-contribution pass reads the met data file a second time. A file
// changed after the main pass (edited in place, touched, replaced) stops the
// run before that pass, so contributions never disagree with the totals.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "deck_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string kMessage =
    "The met data file met.dat was changed during the run: the link contributions cannot be computed.";

// Runs the one-link PM deck (link contributions on), changing its met file
// between the passes.
void runChangingMet(DeckRunner& deck, const std::function<void(const fs::path&)>& change) {
  deck.copyDeck(fs::path(TARNWICK_SOURCE_DIR) / "tests/decks/pm_single_link");
  const fs::path met = deck.dir() / "met.dat";
  const int status = deck.runCallingBetweenPasses([&] { change(met); });
  EXPECT_EQ(status, 1);
}

TEST(MetFileChange, AChangeBetweenThePassesStopsNamingTheFile) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
  } cases[] = {
      {"a line added", [](const fs::path& met) { std::ofstream(met, std::ios::app) << "\n"; }},
      {"touched, same bytes",
       [](const fs::path& met) { fs::last_write_time(met, fs::last_write_time(met) - std::chrono::seconds(5)); }},
      {"replaced by a copy with the same size and time",
       [](const fs::path& met) {
         const fs::path copy = met.parent_path() / "met.new";
         fs::copy_file(met, copy);
         fs::last_write_time(copy, fs::last_write_time(met));
         fs::rename(copy, met);
       }},
      {"removed", [](const fs::path& met) { fs::remove(met); }},
  };
  for (const auto& c : cases) {
    DeckRunner deck;
    runChangingMet(deck, c.change);
    EXPECT_NE(deck.console().find(" END OF PROCESSING LOOP\n " + kMessage + "\n"), std::string::npos)
        << c.what << "\n" << deck.console();
    EXPECT_EQ(deck.console().find("CALCULATING LINK CONTRIBUTIONS."), std::string::npos) << c.what;
    const std::string messages = deck.read("msg.out");
    EXPECT_EQ(messages.substr(messages.size() - kMessage.size() - 3), " " + kMessage + "\r\n") << c.what;
  }
}

// An edit in place that keeps the size, with the time set back, passes the
// check of the file before the second pass; the contribution pass finds it
// at the first hour whose bytes differ, before any contribution is written.
TEST(MetFileChange, ASameSizeEditWithItsTimeSetBackStopsAtTheHourItChanged) {
  DeckRunner deck;
  runChangingMet(deck, [](const fs::path& met) {
    const auto time = fs::last_write_time(met);
    std::fstream file(met, std::ios::in | std::ios::out | std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    const std::size_t hour3 = text.find(" 9 3 1 3   149.00");
    ASSERT_NE(hour3, std::string::npos);
    file.seekp(static_cast<std::streamoff>(hour3 + 12));
    file << "329";  // the wind from the other side
    file.close();
    fs::last_write_time(met, time);
  });
  EXPECT_NE(deck.console().find(" CALCULATING LINK CONTRIBUTIONS.\n"), std::string::npos) << deck.console();
  EXPECT_NE(deck.console().find(" " + kMessage + "\n"), std::string::npos) << deck.console();
  EXPECT_NE(deck.errors().find("tarnwick: met.dat:4: " + kMessage.substr(0, kMessage.size() - 1)), std::string::npos)
      << deck.errors();
  EXPECT_EQ(deck.read("report.out").find("LINK CONTRIBUTIONS"), std::string::npos);
}

TEST(MetFileChange, AnUnchangedFileOrARunWithoutContributionsGoesOn) {
  DeckRunner deck;
  deck.copyDeck(fs::path(TARNWICK_SOURCE_DIR) / "tests/decks/pm_single_link");
  bool called = false;
  EXPECT_EQ(deck.runCallingBetweenPasses([&] { called = true; }), 0);
  EXPECT_TRUE(called);

  // Without link contributions the met file is not read again.
  std::string input = deck.read("main.inp");
  const std::size_t options = input.find("\n1 0 'R'");
  ASSERT_NE(options, std::string::npos);
  input[options + 1] = '0';
  deck.write("main.inp", input);
  const fs::path met = deck.dir() / "met.dat";
  EXPECT_EQ(deck.runCallingBetweenPasses([&] { std::ofstream(met, std::ios::app) << "\n"; }), 0);
  EXPECT_NE(deck.console().find("Program terminated normally"), std::string::npos);
}

}  // namespace
