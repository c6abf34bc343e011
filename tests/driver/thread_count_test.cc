// The hour's cells are shared among one worker per processor the process may
// run on; the outputs must not depend on how many there are.

#include <sched.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>

#include "core/worker_pool.h"
#include "deck_runner.h"

namespace {

// Restricts the calling thread (and the threads it starts) to the first n
// processors of its affinity; puts the old affinity back when it goes.
class AffinityLimit {
 public:
  explicit AffinityLimit(int n) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t limited;
    CPU_ZERO(&limited);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) CPU_SET(cpu, &limited), ++taken;
    sched_setaffinity(0, sizeof limited, &limited);
  }
  ~AffinityLimit() { sched_setaffinity(0, sizeof saved_, &saved_); }

 private:
  cpu_set_t saved_;
};

constexpr std::array kOutputs = {"message.out", "work1.tmp", "work2.tmp", "intersection.out",
                                 "intersection.lnk", "intersection.csv"};

// The page headers carry the clock, which may tick between the two runs.
std::string maskClock(const std::string& text) {
  static const std::regex clock("(DATE : |TIME : )[ 0-9]{2}[/:][ 0-9]{2}[/:][ 0-9]{2}");
  return std::regex_replace(text, clock, "$1##/##/##");
}

struct DeckRun {
  std::string console;
  std::array<std::string, kOutputs.size()> files;
};

DeckRun runIntersectionDeck(int processors) {
  AffinityLimit limit(processors);
  EXPECT_EQ(processorCount(), processors);
  DeckRunner runner;
  runner.copyDeck(std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "intersection");
  EXPECT_EQ(runner.run(), 0);
  DeckRun run{maskClock(runner.console()), {}};
  for (size_t i = 0; i < kOutputs.size(); ++i) run.files[i] = maskClock(runner.read(kOutputs[i]));
  return run;
}

}  // namespace

TEST(ThreadCount, OneAndTwoWorkersWriteTheSameBytes) {
  if (processorCount() < 2) GTEST_SKIP() << "needs two processors";
  const DeckRun one = runIntersectionDeck(1);
  const DeckRun two = runIntersectionDeck(2);
  EXPECT_EQ(one.console, two.console);
  for (size_t i = 0; i < kOutputs.size(); ++i) {
    EXPECT_FALSE(one.files[i].empty()) << kOutputs[i];
    EXPECT_EQ(one.files[i], two.files[i]) << kOutputs[i];
  }
}
