#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "core/run_state.h"
#include "driver/command_line.h"
#include "driver/process_guard.h"
#include "driver/run_driver.h"
#include "driver/source_date_epoch.h"

int main(int argc, char** argv) {
  guardProcess();
  std::ios::sync_with_stdio(false);
  if (argc > 1) return handleCommandLine(argc, argv, std::cout, std::cerr);
  std::unique_ptr<RunState> state;
  try {
    state = std::make_unique<RunState>();
    state->readClock = clockForRun(std::getenv("SOURCE_DATE_EPOCH"), std::cerr);
  } catch (...) {  // the run's tables could not be made: nothing is open yet
    std::cout << ' ' << internalErrorLine() << '\n' << std::flush;
    return 1;
  }
  return runTarnwick(*state, std::cout);
}
