// The worker pool survives a system that refuses threads, and a job that
// throws on any worker hands the exception to the caller instead of ending
// the program.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/worker_pool.h"

namespace {

// Starts the first `allowed` threads, then refuses as the system does.
ThreadStarter refusingAfter(int allowed, bool memory) {
  auto started = std::make_shared<int>(0);
  return [=](std::function<void()> body) {
    if (*started == allowed) {
      if (memory) throw std::bad_alloc();
      throw std::system_error(EAGAIN, std::generic_category(), "thread limit");
    }
    ++*started;
    return std::thread(std::move(body));
  };
}

// Counts the calls of every worker.
struct CountingJob {
  std::vector<std::atomic<int>> calls = std::vector<std::atomic<int>>(8);
  void operator()(int worker) { ++calls[worker]; }
};

TEST(WorkerPool, HelpersTheSystemRefusesLeaveThoseThatStarted) {
  struct Case {
    int allowed;
    bool memory;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{0, true}}) {
    SCOPED_TRACE(testing::Message() << "allowed " << c.allowed << ", memory " << c.memory);
    WorkerPool pool(4, refusingAfter(c.allowed, c.memory));
    EXPECT_EQ(pool.threadCount(), 1 + c.allowed);
    EXPECT_FALSE(pool.startFailure().empty());
    CountingJob job;
    pool.run(job);
    pool.run(job);
    for (int worker = 0; worker < 8; ++worker) EXPECT_EQ(job.calls[worker], worker <= c.allowed ? 2 : 0) << worker;
  }
  WorkerPool all(3);
  EXPECT_EQ(all.threadCount(), 3);
  EXPECT_TRUE(all.startFailure().empty());
}

// A fault of another kind is not a refusal: it leaves the constructor,
// after the helpers already started have ended.
TEST(WorkerPool, AStartFaultThatIsNotARefusalLeavesNoHelperRunning) {
  auto started = std::make_shared<int>(0);
  const ThreadStarter faulty = [=](std::function<void()> body) {
    if (++*started == 2) throw std::logic_error("broken starter");
    return std::thread(std::move(body));
  };
  EXPECT_THROW(WorkerPool(4, faulty), std::logic_error);
}

// Worker `thrower` throws; the others take a while, so that they are still
// on the job when the exception is raised.
struct ThrowingJob {
  int thrower;
  std::atomic<int> finished{0};
  void operator()(int worker) {
    if (worker == thrower) throw std::runtime_error("worker " + std::to_string(worker) + " failed");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++finished;
  }
};

TEST(WorkerPool, AnExceptionOnAnyWorkerReachesTheCallerOnceAllHaveFinished) {
  WorkerPool pool(3);
  ASSERT_EQ(pool.threadCount(), 3);
  for (int thrower = 0; thrower < 3; ++thrower) {
    ThrowingJob job{thrower};
    try {
      pool.run(job);
      ADD_FAILURE() << "no exception from worker " << thrower;
    } catch (const std::runtime_error& fault) {
      EXPECT_EQ(fault.what(), "worker " + std::to_string(thrower) + " failed");
    }
    EXPECT_EQ(job.finished, 2) << "worker " << thrower;
    CountingJob next;  // the pool goes on working
    pool.run(next);
    EXPECT_EQ(next.calls[0] + next.calls[1] + next.calls[2], 3);
  }
}

}  // namespace
