// The hour's cells are shared among one worker per processor the process may
// run on; the outputs must not depend on how many there are.

#include <sched.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "core/run_state.h"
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

struct DeckRun {
  std::string console, errors;
  std::array<std::string, kOutputs.size()> files;
};

DeckRun runIntersectionDeck(int processors, const ThreadStarter& startWorker = startThread) {
  AffinityLimit limit(processors);
  EXPECT_EQ(processorCount(), processors);
  DeckRunner runner;
  runner.copyDeck(std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "intersection");
  EXPECT_EQ(runner.run([&](RunState& state) { state.startWorker = startWorker; }), 0);
  DeckRun run{runner.console(), runner.errors(), {}};
  for (size_t i = 0; i < kOutputs.size(); ++i) run.files[i] = runner.read(kOutputs[i]);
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

// A system that starts no worker thread (a process limit, no memory for a
// stack) leaves the run on the calling thread alone, with the same results.
TEST(ThreadCount, WorkersTheSystemRefusesLeaveTheSameBytes) {
  if (processorCount() < 2) GTEST_SKIP() << "needs two processors";
  const DeckRun two = runIntersectionDeck(2);
  const DeckRun refused = runIntersectionDeck(2, [](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category(), "thread limit");
  });
  EXPECT_EQ(refused.errors,
            "tarnwick: only 1 of 2 worker threads could be started (thread limit: Resource temporarily "
            "unavailable); the run goes on with them, with the same results.\n");
  EXPECT_EQ(refused.console, two.console);
  for (size_t i = 0; i < kOutputs.size(); ++i) EXPECT_EQ(refused.files[i], two.files[i]) << kOutputs[i];
}
