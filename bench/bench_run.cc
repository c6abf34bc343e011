// Runs one benchmark deck in-process, exactly as the program does, and prints
// what the run cost: wall time, threads, the lane kernels used, hours,
// link-receptor cells and elements evaluated, nanoseconds per element, the
// serial time (outside the workers' cells) per hour and peak memory.
//
//     bench_run DECKDIR NAME
//
// The console output of the run goes to DECKDIR/console.txt, so that the
// outputs can be checked with output_sums.py.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/hour_loop_observer.h"
#include "core/run_state.h"
#include "core/worker_pool.h"
#include "dispersion/lane_kernels.h"
#include "driver/run_driver.h"

namespace {

// The hours' work and time, summed over the run.
struct HourTotals : HourLoopObserver {
  long long hours = 0;
  HourWork sum;
  void hourComputed(const HourWork& work) override {
    hours += 1;
    sum.cells += work.cells;
    sum.elements += work.elements;
    sum.cellSeconds += work.cellSeconds;
    sum.workerStartSeconds += work.workerStartSeconds;
    sum.workerBusySeconds += work.workerBusySeconds;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bench_run DECKDIR NAME\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  if (const char* name = std::getenv("TARNWICK_KERNELS"); name != nullptr && *name != '\0') {
    std::string why;
    if (!chooseLaneKernels(name, why)) {
      std::cerr << "bench_run: " << why << "\n";
      return 2;
    }
  }
  std::filesystem::current_path(argv[1]);
  std::ofstream console("console.txt", std::ios::binary);
  auto state = std::make_unique<RunState>();
  HourTotals totals;
  state->observer = &totals;

  const auto start = std::chrono::steady_clock::now();
  const int status = runTarnwick(*state, console);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  const HourWork& work = totals.sum;
  const double elements = static_cast<double>(work.elements);
  // Serial: everything outside the workers' cells (reading, the queues,
  // statistics, writing), per hour computed; the link pages, written
  // alongside the cells, count with them.
  const double serial = seconds - work.cellSeconds;
  // The workers' time on the cells (threads x cell time): on links, waiting
  // to start after the hour was handed out, and waiting for the others.
  const int threads = processorCount();
  const double workerSeconds = threads * work.cellSeconds;
  const auto share = [&](double part) { return workerSeconds > 0 ? 100 * part / workerSeconds : 0.0; };
  std::printf("%-4s wall %7.2f s  cpu %7.2f s  threads %d  kernels %s  hours %lld  cells %lld  elements %lld  "
              "ns/element %.1f (wall) %.1f (cpu)  serial %.2f s = %.3f ms/hour (%.1f %%)  "
              "workers on links %.1f %%, starting %.1f %%, waiting at the end %.1f %%  peak %ld kB  status %d\n",
              argv[2], seconds, cpu, threads, chosenLaneKernels().name, totals.hours,
              work.cells, work.elements, elements > 0 ? 1e9 * seconds / elements : 0.0,
              elements > 0 ? 1e9 * cpu / elements : 0.0, serial,
              totals.hours > 0 ? 1e3 * serial / totals.hours : 0.0, 100 * serial / seconds,
              share(work.workerBusySeconds), share(work.workerStartSeconds),
              share(workerSeconds - work.workerBusySeconds - work.workerStartSeconds), usage.ru_maxrss, status);
  return status;
}
