// The program itself, run by an ordinary user whose process limit leaves no
// room for a worker thread, finishes on the calling thread with the same
// records (it used to abort with status 134).

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/clock.h"
#include "core/run_state.h"
#include "core/worker_pool.h"
#include "deck_runner.h"

namespace {

namespace fs = std::filesystem;

// The program's clock, set through SOURCE_DATE_EPOCH, and the reference
// run's, set in-process: 5 January 2010 09:03:07 UTC for every reading.
constexpr long long kClockSeconds = 1262682187;

TEST(ProcessLimit, AnUnprivilegedUserWithNoRoomForAThreadGetsTheSameRun) {
#ifdef TARNWICK_SANITIZE
  GTEST_SKIP() << "not run in the sanitizer build";
#endif
  if (std::system("command -v setpriv >/dev/null 2>&1 && command -v prlimit >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs setpriv and prlimit (util-linux) to run the program under a process limit";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user (root is not held to --nproc)";
  if (processorCount() < 2) GTEST_SKIP() << "needs two processors (a worker thread for the limit to refuse)";

  const fs::path deckDir = fs::path(TARNWICK_SOURCE_DIR) / "examples/intersection";
  DeckRunner reference;
  reference.copyDeck(deckDir);
  ASSERT_EQ(reference.run([](RunState& state) { state.readClock = fixedClock(utcReading(kClockSeconds)); }), 0);

  // A scratch copy that user 65534 may read, run and write in.
  DeckRunner limited;
  limited.copyDeck(deckDir);
  fs::copy_file(TARNWICK_BINARY, limited.dir() / "tarnwick");
  fs::permissions(limited.dir(), fs::perms::all);
  for (const auto& entry : fs::directory_iterator(limited.dir()))
    fs::permissions(entry.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  const std::string command = "cd '" + limited.dir().string() +
                              "' && SOURCE_DATE_EPOCH=" + std::to_string(kClockSeconds) +
                              " setpriv --reuid=65534 --regid=65534 --clear-groups "
                              "prlimit --nproc=1 -- ./tarnwick >console.txt 2>voice.txt";
  const int wait = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(wait)) << "ended by signal " << WTERMSIG(wait);
  EXPECT_EQ(WEXITSTATUS(wait), 0) << limited.read("voice.txt");
  EXPECT_NE(limited.read("voice.txt").find("tarnwick: only 1 of 2 worker threads could be started"),
            std::string::npos)
      << limited.read("voice.txt");
  EXPECT_EQ(limited.read("console.txt"), reference.console());
  for (const char* name : {"message.out", "work1.tmp", "work2.tmp", "intersection.out", "intersection.lnk",
                           "intersection.csv"}) {
    EXPECT_FALSE(reference.read(name).empty()) << name;
    EXPECT_EQ(limited.read(name), reference.read(name)) << name;
  }
}

}  // namespace
