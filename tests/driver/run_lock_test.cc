// Two runs never share files: a run holds its control file's lock (a check
// shares it) and each written file's for as long as it runs, and a second
// run that meets a lock stops at once, writing nothing. The system releases
// the locks of a run that dies.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/run_state.h"
#include "deck_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDeck = fs::path(TARNWICK_SOURCE_DIR) / "examples/intersection";

// A lock taken on its own open of the file, as another process's would be
// (flock locks belong to the open, so one process can hold both sides).
class OtherRunsLock {
 public:
  OtherRunsLock(const fs::path& file, int operation) : fd_(open(file.c_str(), O_RDONLY)) {
    EXPECT_GE(fd_, 0) << file;
    EXPECT_EQ(flock(fd_, operation | LOCK_NB), 0) << file;
  }
  ~OtherRunsLock() { close(fd_); }

 private:
  int fd_;
};

bool lockIsFree(const fs::path& file, int operation) {
  const int fd = open(file.c_str(), O_RDONLY);
  const bool free = fd >= 0 && flock(fd, operation | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

constexpr const char* kBusyLine =
    "tarnwick: tarnk.ctl: another run is using this control file; wait until it ends, or give this run a "
    "folder of its own\n";

TEST(RunLock, ASecondRunOrCheckOfAFolderInUseStopsAtOnceAndWritesNothing) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  deck.write("intersection.csv", "the first run's rows\n");
  const auto before = deck.snapshot();
  for (const RunMode mode : {RunMode::kRun, RunMode::kCheck}) {
    OtherRunsLock running(deck.dir() / "tarnk.ctl", LOCK_EX);
    EXPECT_EQ(deck.run({}, mode), 1);
    EXPECT_EQ(deck.errors(), kBusyLine);
    EXPECT_EQ(deck.console(), " Another run is using this control file: nothing was written.\n");
    EXPECT_EQ(deck.snapshot(), before);
  }
}

TEST(RunLock, ChecksShareTheLockAndARunWaitsForNone) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  {
    OtherRunsLock checking(deck.dir() / "tarnk.ctl", LOCK_SH);
    EXPECT_EQ(deck.check(), 0) << deck.errors();
    EXPECT_EQ(deck.run(), 1);
    EXPECT_EQ(deck.errors(), kBusyLine);
  }
  EXPECT_EQ(deck.run(), 0) << deck.errors();
}

TEST(RunLock, TheControlFileAndEveryWrittenFileAreLockedWhileTheRunRuns) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  std::vector<std::string> heldDuringRun;
  ASSERT_EQ(deck.runCallingBetweenPasses([&] {
    for (const char* name : {"tarnk.ctl", "message.out", "work1.tmp", "work2.tmp", "intersection.out",
                             "intersection.lnk", "intersection.csv"})
      if (!lockIsFree(deck.dir() / name, LOCK_SH)) heldDuringRun.push_back(name);
  }),
            0);
  EXPECT_EQ(heldDuringRun.size(), 7u);
  EXPECT_TRUE(lockIsFree(deck.dir() / "tarnk.ctl", LOCK_EX));  // released when the run ended
}

// Two decks whose control files name one CSV file: the second stops before
// it empties what the first is writing; the files it opened before are its own.
TEST(RunLock, AWrittenFileThatAnotherRunIsWritingIsLeftAlone) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  deck.write("intersection.csv", "the other deck's rows\n");
  OtherRunsLock otherDeck(deck.dir() / "intersection.csv", LOCK_EX);
  EXPECT_EQ(deck.run(), 1);
  EXPECT_EQ(deck.read("intersection.csv"), "the other deck's rows\n");
  EXPECT_NE(deck.errors().find("tarnwick: another run is writing the hourly CSV file intersection.csv (two decks "
                               "name the same file): nothing more was written\n"),
            std::string::npos)
      << deck.errors();
}

// The summary file (--summary) is locked as the eight are: a summary that
// another run is writing is left alone, the run stopping before it begins.
TEST(RunLock, ASummaryThatAnotherRunIsWritingIsLeftAlone) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  deck.write("run.json", "the other run's summary\n");
  OtherRunsLock otherRun(deck.dir() / "run.json", LOCK_EX);
  EXPECT_EQ(deck.run([](RunState& state) { state.files.summaryName = "run.json"; }), 1);
  EXPECT_EQ(deck.read("run.json"), "the other run's summary\n");
  EXPECT_TRUE(deck.console().ends_with(" Another run is writing the summary file run.json: nothing was written.\n"))
      << deck.console();
  EXPECT_NE(deck.errors().find("another run is writing the summary file run.json (two runs name the same file)"),
            std::string::npos)
      << deck.errors();
}

TEST(RunLock, TheLockOfARunThatDiesGoesWithItsProcess) {
  DeckRunner deck;
  deck.copyDeck(kDeck);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {  // the first run: takes the lock and is killed holding it
    const int fd = open((deck.dir() / "tarnk.ctl").c_str(), O_RDONLY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    if (write(ready[1], "x", 1) != 1) _exit(1);
    for (;;) pause();
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(deck.run(), 1);
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(deck.run(), 0) << deck.errors();
}

}  // namespace
