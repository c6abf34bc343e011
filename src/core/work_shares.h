#pragma once

// Items 1 .. n of a job shared out among the workers of a pool. Each worker
// owns a contiguous share, the same for the same n and workers, and takes
// its items from the front of it; a worker whose share is done takes the
// others' remaining items from their backs. So every item is taken exactly
// once, the workers finish within about one item of each other, and an item
// is mostly taken by the same worker from one job to the next: what the
// worker wrote for it stays in that processor's cache.
//
// Each share sits on a cache line of its own, which another worker touches
// only once its own share is done.

#include <atomic>
#include <cstdint>
#include <memory>

class WorkShares {
 public:
  explicit WorkShares(int workers);

  // Shares out items 1 .. n afresh. Called before the job is handed to the
  // workers (the pool's hand-over makes it visible to them).
  void reset(int n);
  // The next item for the worker, or 0 when every item has been taken.
  int take(int worker);

 private:
  struct alignas(64) Share {
    // The share's next item (high 32 bits) and last item (low 32 bits);
    // empty when the next is past the last.
    std::atomic<std::uint64_t> range{0};
  };
  int workers_;
  std::unique_ptr<Share[]> shares_;
};
