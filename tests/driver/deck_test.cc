// Every folder under tests/decks (and tests/decks/bad) is a small run: the
// deck's files, and an expect/ folder holding the exit status ("status"),
// the console output ("console") and the exact contents of written files.
// Clock values in page headers are masked before comparing. A deck file
// named "read-only" lists files of the deck (one a line) that are made
// read-only in the working directory before the run; a deck file named
// "symlinks" lists symbolic links to create there, one a line as "NAME TARGET".
// An empty expect/ file named "unchanged.NAME" says that the deck's file NAME
// must be byte for byte as it was after the run (it is never rewritten). A bad
// deck's file named "point" holds the one line of its expected outputs that
// the deck is about, for the reviewer of an update (tests/report_tables_check.py
// checks it).
//
// With TARNWICK_UPDATE_DECKS=1 the expectations are rewritten from the
// current outputs and every deck test fails, saying so (review the diff, then
// run again without it); any other value of it is an error.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "deck_runner.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> findDecks() {
  std::vector<fs::path> decks;
  for (const char* group : {"tests/decks", "tests/decks/bad"}) {
    fs::path root = fs::path(TARNWICK_SOURCE_DIR) / group;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::directory_iterator(root))
      if (entry.is_directory() && fs::exists(entry.path() / "expect")) decks.push_back(entry.path());
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

// The date and time of the page headers change from run to run.
std::string maskClock(const std::string& text) {
  static const std::regex clock("(DATE : |TIME : )[ 0-9]{2}[/:][ 0-9]{2}[/:][ 0-9]{2}");
  return std::regex_replace(text, clock, "$1##/##/##");
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A superuser may write to read-only files: while a guard lives, the
// calling thread runs without the capabilities that override file
// permissions (and gets them back afterwards), so a read-only file refuses
// to be opened for writing as it would for any user.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    syscall(SYS_capset, &header_, reduced);
  }
  ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

void makeReadOnly(const fs::path& workDir, const fs::path& list) {
  std::ifstream names(list);
  for (std::string name; std::getline(names, name);)
    if (!name.empty())
      fs::permissions(workDir / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void makeSymlinks(const fs::path& workDir, const fs::path& list) {
  std::ifstream lines(list);
  for (std::string name, target; lines >> name >> target;) fs::create_symlink(target, workDir / name);
}

class Deck : public ::testing::TestWithParam<fs::path> {};

TEST_P(Deck, ProducesItsExpectedOutputs) {
  const fs::path& deckDir = GetParam();
  DeckRunner runner;
  for (const auto& entry : fs::directory_iterator(deckDir))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), runner.dir() / entry.path().filename());
  const bool readOnlyFiles = fs::exists(deckDir / "read-only");
  if (readOnlyFiles) makeReadOnly(runner.dir(), deckDir / "read-only");
  if (fs::exists(deckDir / "symlinks")) makeSymlinks(runner.dir(), deckDir / "symlinks");
  int status;
  {
    std::optional<WithoutPermissionOverride> guard;
    if (readOnlyFiles) guard.emplace();
    status = runner.run();
  }

  const fs::path expectDir = deckDir / "expect";
  if (const char* update = std::getenv("TARNWICK_UPDATE_DECKS")) {
    ASSERT_STREQ(update, "1") << "TARNWICK_UPDATE_DECKS must be 1 (rewrite the expectations) or unset";
    std::ofstream(expectDir / "status") << status << "\n";
    std::ofstream(expectDir / "console", std::ios::binary) << maskClock(runner.console());
    for (const auto& entry : fs::directory_iterator(expectDir)) {
      std::string name = entry.path().filename().string();
      if (name != "status" && name != "console" && name.rfind("absent.", 0) != 0 &&
          name.rfind("unchanged.", 0) != 0)
        std::ofstream(entry.path(), std::ios::binary) << maskClock(runner.read(name));
    }
    FAIL() << "expectations of " << deckDir.string() << " rewritten from this run (TARNWICK_UPDATE_DECKS=1): "
           << "review the diff, then run again without TARNWICK_UPDATE_DECKS";
  }
  EXPECT_EQ(std::to_string(status) + "\n", readFile(expectDir / "status"));
  EXPECT_EQ(maskClock(runner.console()), readFile(expectDir / "console"));
  for (const auto& entry : fs::directory_iterator(expectDir)) {
    std::string name = entry.path().filename().string();
    if (name == "status" || name == "console") continue;
    if (name.rfind("absent.", 0) == 0) {
      EXPECT_FALSE(runner.exists(name.substr(7))) << name.substr(7) << " should not exist";
      continue;
    }
    if (name.rfind("unchanged.", 0) == 0) {
      const std::string input = name.substr(10);
      EXPECT_EQ(runner.read(input), readFile(deckDir / input)) << input << " should be unchanged";
      continue;
    }
    EXPECT_EQ(maskClock(runner.read(name)), readFile(entry.path())) << "file " << name;
  }
}

std::string deckName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.parent_path().filename() == "bad" ? "bad_" : "";
  name += info.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Decks, Deck, ::testing::ValuesIn(findDecks()), deckName);

// Without its folders the deck tests above would be zero tests that pass.
TEST(DeckFolders, HoldGoodAndBadDecks) {
  const std::vector<fs::path> decks = findDecks();
  const size_t bad = std::count_if(decks.begin(), decks.end(),
                                   [](const fs::path& deck) { return deck.parent_path().filename() == "bad"; });
  EXPECT_GT(bad, 0u) << "no deck with an expect/ folder in tests/decks/bad";
  EXPECT_GT(decks.size() - bad, 0u) << "no deck with an expect/ folder in tests/decks";
}

}  // namespace
