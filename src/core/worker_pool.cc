#include "core/worker_pool.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <chrono>
#include <new>
#include <system_error>
#include <utility>

int processorCount() {
#ifdef _WIN32
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return __builtin_popcountll(process);
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
#endif
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

std::thread startThread(std::function<void()> body) { return std::thread(std::move(body)); }

namespace {

// Looks at done() for up to about a fifth of a millisecond, before the
// thread sleeps on its condition: the hour loop hands out a job every hour,
// after a few hundredths of a millisecond of work on the calling thread
// alone, and waking a sleeping thread takes about as long again. Returns
// whether done() came true.
template <class Done>
bool spinUntil(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  for (int look = 0;; ++look) {
    if (done()) return true;
    if (look % 64 == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }
}

}  // namespace

WorkerPool::WorkerPool(int threadCount, const ThreadStarter& start) {
  helpers_.reserve(threadCount > 1 ? threadCount - 1 : 0);
  try {
    for (int worker = 1; worker < threadCount; ++worker) {
      try {
        helpers_.push_back(start([this, worker] { helperLoop(worker); }));
      } catch (const std::system_error& refused) {
        startFailure_ = refused.what();
        break;
      } catch (const std::bad_alloc&) {
        startFailure_ = "not enough memory";
        break;
      }
    }
  } catch (...) {  // any other fault: the helpers already started end first
    stopHelpers();
    throw;
  }
}

WorkerPool::~WorkerPool() { stopHelpers(); }

void WorkerPool::stopHelpers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
  helpers_.clear();
}

void WorkerPool::keepFailure(std::exception_ptr failure) {
  std::lock_guard lock(mutex_);
  if (!failure_) failure_ = std::move(failure);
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
    failure_ = nullptr;
    ++generation_;
  }
  started_.notify_all();
  // The helpers use the job until they finish it, so the calling thread
  // waits for them even when its own share fails.
  try {
    function(context, 0);
  } catch (...) {
    keepFailure(std::current_exception());
  }
  std::exception_ptr failure;
  spinUntil([this] { return running_.load() == 0; });
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkerPool::helperLoop(int worker) {
  unsigned long seen = 0;
  for (;;) {
    void* context;
    JobFunction function;
    spinUntil([&] { return stopping_.load() || generation_.load() != seen; });
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      context = context_;
      function = function_;
    }
    try {
      function(context, worker);
    } catch (...) {
      keepFailure(std::current_exception());
    }
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --running_ == 0;
    }
    if (last) finished_.notify_one();
  }
}
