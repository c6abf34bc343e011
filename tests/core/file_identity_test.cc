/*
 * Checks two things: that a file about to be written is recognised when it is also an input or
 * another written file, and that a file's stamp tells an untouched file from a changed one. The
 * first test runs a table of names against one folder of files and links, with the process moved
 * into that folder so that relative names resolve there. The second keeps a first stamp and
 * compares later ones with it.
 */
#include "core/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "deck_runner.h"

namespace fs = std::filesystem;

namespace {

// The control file's eight names, with one or two of them replaced.
struct SharedCase {
  const char* what;
  std::vector<std::pair<int, std::string>> names;  // position (0 = message file) and name
  const char* message;                             // nullptr: every written file is apart
};

class SharedFiles : public ::testing::Test {
 protected:
  // tarnk.ctl, main.inp and met.dat exist; links and a hard link to them
  // are made as a user might.
  void SetUp() override {
    for (const char* name : {"tarnk.ctl", "main.inp", "met.dat"}) deck_.write(name, name);
    // A relative target is resolved from the link's own folder, an absolute one as it stands; both
    // kinds are made so that both are followed.
    fs::create_symlink("main.inp", deck_.dir() / "input.lnk");
    fs::create_symlink(deck_.dir() / "met.dat", deck_.dir() / "met.lnk");
    fs::create_hard_link(deck_.dir() / "met.dat", deck_.dir() / "met.hard");
    fs::create_symlink("new.out", deck_.dir() / "new.lnk");  // dangling until written
    fs::create_directory(deck_.dir() / "sub");
    // sub/up leads back to the folder itself, so sub/up/met.dat is met.dat.
    fs::create_symlink("..", deck_.dir() / "sub" / "up");
  }

  std::optional<std::string> find(const SharedCase& c) {
    // Positions 1 and 2 are the files read, the other six are written. The control file is an
    // input too, but is passed apart from the eight.
    std::array<std::string, 8> names = {"msg.out",    "main.inp",  "met.dat",   "work1.tmp",
                                        "work2.tmp", "report.out", "links.out", "series.csv"};
    for (const auto& [position, name] : c.names) names[position] = name;
    const fs::path previous = fs::current_path();
    fs::current_path(deck_.dir());
    auto found = findSharedFile(names, "tarnk.ctl");
    fs::current_path(previous);
    return found;
  }

  DeckRunner deck_;
};

TEST_F(SharedFiles, AWrittenFileThatIsAnInputOrAnotherWrittenFileIsNamedWithBothRoles) {
  // A written file is named before an input; of two written files the one at the higher position
  // comes first, as 7 before 5 for new.out and new.lnk. Names spelled alike are given once, at the
  // end; otherwise each role is followed by its own name.
  const SharedCase cases[] = {
      {"every name apart", {}, nullptr},
      {"report = main input", {{5, "main.inp"}},
       "The report file and the main input file are the same file (main.inp): nothing was written."},
      {"the same file written differently", {{5, "./main.inp"}},
       "The report file (./main.inp) and the main input file (main.inp) are the same file: nothing was written."},
      {"through a directory link", {{3, "sub/up/met.dat"}},
       "The first intermediate file (sub/up/met.dat) and the met data file (met.dat) are the same file: nothing "
       "was written."},
      {"CSV = met file", {{7, "met.dat"}},
       "The hourly CSV file and the met data file are the same file (met.dat): nothing was written."},
      {"message file = main input", {{0, "main.inp"}},
       "The message file and the main input file are the same file (main.inp): nothing was written."},
      {"a work file = the control file", {{4, "tarnk.ctl"}},
       "The second intermediate file and the control file are the same file (tarnk.ctl): nothing was written."},
      {"a symbolic link to the main input", {{6, "input.lnk"}},
       "The detailed link file (input.lnk) and the main input file (main.inp) are the same file: nothing was "
       "written."},
      {"an absolute link to the met file", {{0, "met.lnk"}},
       "The message file (met.lnk) and the met data file (met.dat) are the same file: nothing was written."},
      {"a hard link to the met file", {{5, "met.hard"}},
       "The report file (met.hard) and the met data file (met.dat) are the same file: nothing was written."},
      {"report = link file, neither exists yet", {{6, "report.out"}},
       "The detailed link file and the report file are the same file (report.out): nothing was written."},
      {"a path that does not exist yet, normalised", {{7, "nowhere/../links.out"}},
       "The hourly CSV file (nowhere/../links.out) and the detailed link file (links.out) are the same file: "
       "nothing was written."},
      {"a dangling link and its target", {{5, "new.lnk"}, {7, "new.out"}},
       "The hourly CSV file (new.out) and the report file (new.lnk) are the same file: nothing was written."},
      {"an input named twice is no fault", {{2, "main.inp"}}, nullptr},
      {"character devices may take several written files", {{0, "/dev/null"}, {5, "/dev/null"}, {7, "/dev/full"}},
       nullptr},
      {"but not a read one", {{1, "/dev/null"}, {5, "/dev/null"}},
       "The report file and the main input file are the same file (/dev/null): nothing was written."},
      {"empty names fail to open instead", {{5, ""}, {6, ""}}, nullptr},
  };
  for (const SharedCase& c : cases) {
    const auto found = find(c);
    EXPECT_EQ(found.value_or("(none)"), c.message ? c.message : "(none)") << c.what;
  }
  // Opening new.lnk for writing would create its target, new.out, and show here.
  EXPECT_FALSE(deck_.exists("new.out")) << "the check creates nothing";
}

TEST(FileStamp, ChangesWithContentSizeTimeAndReplacement) {
  DeckRunner deck;
  const fs::path file = deck.dir() / "met.dat";
  deck.write("met.dat", "abc");
  const auto before = stampFile(file.string());
  ASSERT_TRUE(before);
  EXPECT_EQ(stampFile(file.string()), before);
  EXPECT_EQ(before->size, 3);

  const auto time = fs::last_write_time(file);
  fs::last_write_time(file, time - std::chrono::seconds(1));
  EXPECT_NE(stampFile(file.string()), before) << "touched";
  // With the old time back the stamp is the old one again, so it cannot rest on something both
  // changes leave altered, such as the inode's change time.
  fs::last_write_time(file, time);
  EXPECT_EQ(stampFile(file.string()), before);

  // Made while met.dat still exists, so the two cannot share an inode. Content, size and time are
  // equal, which leaves the file's identity as the difference.
  deck.write("other", "abc");
  fs::last_write_time(deck.dir() / "other", time);
  fs::rename(deck.dir() / "other", file);
  const auto replaced = stampFile(file.string());
  ASSERT_TRUE(replaced);
  EXPECT_FALSE(replaced->sameFileAs(*before));
  EXPECT_NE(replaced, before) << "replaced by a file of the same size and time";

  EXPECT_FALSE(stampFile((deck.dir() / "missing").string()));
}

}  // namespace
