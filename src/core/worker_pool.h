#pragma once

// A fixed set of worker threads, created once for the hour loop and reused
// every hour. run() hands the same job to every worker, the calling thread
// being worker 0, and returns when all have finished it. Nothing is
// allocated per job.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Processors this process may run on (its CPU affinity), at least 1.
int processorCount();

// Starts a thread running body. Throws, as std::thread does, when the system
// refuses (std::system_error for a thread limit, std::bad_alloc for memory).
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
std::thread startThread(std::function<void()> body);

class WorkerPool {
 public:
  // Starts threadCount - 1 helpers. A helper that cannot be started is not an
  // error: the pool keeps those that did start (at least the calling thread),
  // and the results do not depend on how many there are.
  explicit WorkerPool(int threadCount, const ThreadStarter& start = startThread);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return static_cast<int>(helpers_.size()) + 1; }
  // Why the last helper could not be started; empty when all started.
  const std::string& startFailure() const { return startFailure_; }

  // Calls job(worker) once on every worker, worker = 0 .. threadCount() - 1.
  // An exception thrown by the job on any worker is raised again here, once
  // every worker has finished (the first one thrown when several are).
  template <class Job>
  void run(Job& job) {
    runJob(&job, [](void* context, int worker) { (*static_cast<Job*>(context))(worker); });
  }

 private:
  using JobFunction = void (*)(void*, int);
  void runJob(void* context, JobFunction function);
  void helperLoop(int worker);
  void keepFailure(std::exception_ptr failure);
  void stopHelpers();

  std::vector<std::thread> helpers_;
  std::string startFailure_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  void* context_ = nullptr;
  JobFunction function_ = nullptr;
  // Changed under the mutex; read without it too, by a thread that looks
  // for a while before it sleeps (see spinUntil).
  std::atomic<unsigned long> generation_ = 0;  // counts the jobs handed out
  std::atomic<int> running_ = 0;               // helpers still on the current job
  std::atomic<bool> stopping_ = false;
  std::exception_ptr failure_;    // first exception of the current job
};
