#include "core/worker_pool.h"

#include <sched.h>

int processorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

WorkerPool::WorkerPool(int threadCount) {
  for (int worker = 1; worker < threadCount; ++worker) helpers_.emplace_back(&WorkerPool::helperLoop, this, worker);
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkerPool::runJob(void* context, JobFunction function) {
  if (helpers_.empty()) {
    function(context, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    context_ = context;
    function_ = function;
    running_ = static_cast<int>(helpers_.size());
    ++generation_;
  }
  started_.notify_all();
  function(context, 0);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

void WorkerPool::helperLoop(int worker) {
  unsigned long seen = 0;
  for (;;) {
    void* context;
    JobFunction function;
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      context = context_;
      function = function_;
    }
    function(context, worker);
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --running_ == 0;
    }
    if (last) finished_.notify_one();
  }
}
