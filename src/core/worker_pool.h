#pragma once

// A fixed set of worker threads, created once for the hour loop and reused
// every hour. run() hands the same job to every worker, the calling thread
// being worker 0, and returns when all have finished it. Nothing is
// allocated per job.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Processors this process may run on (its CPU affinity), at least 1.
int processorCount();

class WorkerPool {
 public:
  explicit WorkerPool(int threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return static_cast<int>(helpers_.size()) + 1; }

  // Calls job(worker) once on every worker, worker = 0 .. threadCount() - 1.
  template <class Job>
  void run(Job& job) {
    runJob(&job, [](void* context, int worker) { (*static_cast<Job*>(context))(worker); });
  }

 private:
  using JobFunction = void (*)(void*, int);
  void runJob(void* context, JobFunction function);
  void helperLoop(int worker);

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  void* context_ = nullptr;
  JobFunction function_ = nullptr;
  unsigned long generation_ = 0;  // counts the jobs handed out
  int running_ = 0;               // helpers still on the current job
  bool stopping_ = false;
};
