#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/run_state.h"
#include "driver/command_line.h"
#include "driver/process_guard.h"
#include "driver/run_driver.h"
#include "driver/source_date_epoch.h"

int main(int argc, char** argv) {
  guardProcess();
  std::ios::sync_with_stdio(false);
  RunRequest request;
  if (const auto status = handleCommandLine(argc, argv, request, std::cout, std::cerr)) return *status;
  if (const auto status = enterDirectories(request, std::cerr)) return *status;
  std::unique_ptr<RunState> state;
  try {
    state = std::make_unique<RunState>();
    state->readClock = clockForRun(std::getenv("SOURCE_DATE_EPOCH"), std::cerr);
  } catch (...) {  // the run's tables could not be made: nothing is open yet
    std::cout << ' ' << internalErrorLine() << '\n' << std::flush;
    return 1;
  }
  return runTarnwick(*state, std::cout, request.check ? RunMode::kCheck : RunMode::kRun);
}
