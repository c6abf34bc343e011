// Items shared out among workers: each taken exactly once, each worker's own
// share first, then the others' from their backs; the same under contention.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/work_shares.h"

namespace {

TEST(WorkShares, EachWorkerTakesItsOwnShareFromTheFrontThenTheNextOnesFromTheBack) {
  WorkShares shares(2);
  shares.reset(10);  // worker 0 owns 1..5, worker 1 owns 6..10
  EXPECT_EQ(shares.take(1), 6);
  std::vector<int> taken;
  for (int item = shares.take(0); item != 0; item = shares.take(0)) taken.push_back(item);
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5, 10, 9, 8, 7}));
  EXPECT_EQ(shares.take(1), 0);
  // A new job shares out afresh, whatever was left of the last one.
  shares.reset(3);  // worker 0 owns 1, worker 1 owns 2..3
  EXPECT_EQ(shares.take(1), 2);
  EXPECT_EQ(shares.take(0), 1);
  EXPECT_EQ(shares.take(0), 3);
  EXPECT_EQ(shares.take(1), 0);
}

TEST(WorkShares, EveryItemIsTakenOnceWhateverTheWorkersAndTheOrder) {
  struct Case {
    int workers, items;
  };
  for (const Case c : {Case{1, 0}, Case{1, 7}, Case{2, 0}, Case{2, 1}, Case{3, 2}, Case{3, 10}, Case{4, 601}}) {
    WorkShares shares(c.workers);
    shares.reset(c.items);
    std::vector<int> times(c.items + 1);
    // Worker w takes w + 1 items per round, so that shares run out unevenly.
    for (bool any = true; any;) {
      any = false;
      for (int w = 0; w < c.workers; ++w)
        for (int k = 0; k <= w; ++k)
          if (const int item = shares.take(w); item != 0) {
            ASSERT_GE(item, 1);
            ASSERT_LE(item, c.items);
            ++times[item];
            any = true;
          }
    }
    for (int item = 1; item <= c.items; ++item)
      EXPECT_EQ(times[item], 1) << c.workers << " workers, " << c.items << " items, item " << item;
  }
}

TEST(WorkShares, ThreadsTakingAtOnceTakeEveryItemOnce) {
  constexpr int kWorkers = 4, kItems = 20000;
  WorkShares shares(kWorkers);
  for (int job = 0; job < 20; ++job) {
    shares.reset(kItems);
    std::vector<std::atomic<int>> times(kItems + 1);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkers; ++w)
      threads.emplace_back([&, w] {
        for (int item = shares.take(w); item != 0; item = shares.take(w)) ++times[item];
      });
    for (std::thread& t : threads) t.join();
    int wrong = 0;
    for (int item = 1; item <= kItems; ++item) wrong += times[item] != 1;
    ASSERT_EQ(wrong, 0) << "job " << job;
  }
}

}  // namespace
