/*
 * Both ends of a share sit in one 64-bit atomic, so the owner taking from the front and the others
 * taking from the back compete through the same compare-and-swap, and no item goes out twice.
 */
#include "core/work_shares.h"

namespace {

std::uint64_t packRange(std::uint32_t next, std::uint32_t last) { return std::uint64_t{next} << 32 | last; }

}  // namespace

WorkShares::WorkShares(int workers) : workers_(workers > 0 ? workers : 1), shares_(new Share[workers_]) {}

void WorkShares::reset(int n) {
  const long long count = n > 0 ? n : 0;
  for (int w = 0; w < workers_; ++w) {
    // 10 items for 4 workers give 1-2, 3-5, 6-7 and 8-10. With fewer items than workers some
    // shares start empty, first being one past last.
    const auto first = static_cast<std::uint32_t>(count * w / workers_ + 1);
    const auto last = static_cast<std::uint32_t>(count * (w + 1) / workers_);
    shares_[w].range.store(packRange(first, last), std::memory_order_relaxed);
  }
}

int WorkShares::take(int worker) {
  // The worker's own share from the front.
  std::atomic<std::uint64_t>& own = shares_[worker].range;
  for (std::uint64_t range = own.load(std::memory_order_relaxed);;) {
    const auto next = static_cast<std::uint32_t>(range >> 32), last = static_cast<std::uint32_t>(range);
    if (next > last) break;
    // A failed exchange reloads range, so the loop tests the fresh value. Starting next at 1 keeps
    // last - 1 from wrapping below 0.
    if (own.compare_exchange_weak(range, packRange(next + 1, last), std::memory_order_relaxed))
      return static_cast<int>(next);
  }
  // Then the others' from the back, the next worker's first.
  for (int k = 1; k < workers_; ++k) {
    std::atomic<std::uint64_t>& other = shares_[(worker + k) % workers_].range;
    for (std::uint64_t range = other.load(std::memory_order_relaxed);;) {
      const auto next = static_cast<std::uint32_t>(range >> 32), last = static_cast<std::uint32_t>(range);
      if (next > last) break;
      if (other.compare_exchange_weak(range, packRange(next, last - 1), std::memory_order_relaxed))
        return static_cast<int>(last);
    }
  }
  return 0;
}
