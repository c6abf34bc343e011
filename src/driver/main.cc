/*
 * Carries out the start of the program: process set-up, kernel choice, command line and
 * directories come first, and any of the last three can end the program with its own status. The
 * run state is then built and given its clock, summary name and voice, and runTarnwick turns it
 * into the exit status.
 */
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "core/run_state.h"
#include "core/voice.h"
#include "driver/command_line.h"
#include "driver/process_guard.h"
#include "driver/run_driver.h"
#include "driver/source_date_epoch.h"
#include "driver/terminal.h"

int main(int argc, char** argv) {
  guardProcess();
  std::ios::sync_with_stdio(false);
  RunRequest request;
  if (const auto status = chooseKernels(std::getenv("TARNWICK_KERNELS"), std::cerr)) return *status;
  if (const auto status = handleCommandLine(argc, argv, request, std::cout, std::cerr)) return *status;
  if (const auto status = enterDirectories(request, std::cerr)) return *status;
  // Declared outside the try because the run below uses it; building it on the heap inside lets a
  // refused allocation end in status 1.
  std::unique_ptr<RunState> state;
  try {
    state = std::make_unique<RunState>();
    std::ostringstream clockWarning;  // a warning: --quiet keeps it off standard error
    state->readClock = clockForRun(std::getenv("SOURCE_DATE_EPOCH"), clockWarning);
    if (!request.quiet) std::cerr << clockWarning.str() << std::flush;
  } catch (...) {  // the run's tables could not be made: nothing is open yet
    try {
      const std::string line = internalErrorLine();
      std::cout << ' ' << line << '\n' << std::flush;
      // Each text of internalErrorLine ends in a full stop, which is dropped here:
      // "(std::bad_alloc)." becomes "(std::bad_alloc)".
      std::cerr << "tarnwick: " << line.substr(0, line.size() - 1) << '\n' << std::flush;
    } catch (...) {  // not even memory for the line: the status alone says it
    }
    return 1;
  }
  state->files.summaryName = request.summary;
  Voice& voice = state->files.voice;
  voice.stream = &std::cerr;
  voice.quiet = request.quiet;
  voice.folder = placeFolder(request);
  voice.terminal = progressTerminal();
  // Kept for the restore below: std::cout outlives main and is flushed at exit, when the wrapper
  // no longer exists.
  std::streambuf* const output = std::cout.rdbuf();
  std::unique_ptr<ProgressAwareBuffer> sharedTerminal;
  if (voice.showsProgress() && outputSharesTheTerminal()) {
    sharedTerminal = std::make_unique<ProgressAwareBuffer>(output, voice);
    std::cout.rdbuf(sharedTerminal.get());
  }
  const int status = runTarnwick(*state, std::cout, request.check ? RunMode::kCheck : RunMode::kRun);
  std::cout.rdbuf(output);  // back before the wrapper goes
  return status;
}
