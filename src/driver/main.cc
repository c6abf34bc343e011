#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "core/run_state.h"
#include "core/voice.h"
#include "driver/command_line.h"
#include "driver/process_guard.h"
#include "driver/run_driver.h"

namespace {

// Standard output and standard error are one terminal: console lines must
// take the progress line off the screen before they are written.
bool outputSharesTheTerminal() {
  struct stat out {}, err {};
  return isatty(1) && fstat(1, &out) == 0 && fstat(2, &err) == 0 && out.st_rdev == err.st_rdev;
}

}  // namespace

int main(int argc, char** argv) {
  guardProcess();
  std::ios::sync_with_stdio(false);
  RunOptions options;
  const int answer = handleCommandLine(argc, argv, std::cout, std::cerr, options);
  if (answer != kRunProgram) return answer;
  std::unique_ptr<RunState> state;
  try {
    state = std::make_unique<RunState>();
  } catch (...) {  // the run's tables could not be made: nothing is open yet
    try {
      const std::string line = internalErrorLine();
      std::cout << ' ' << line << '\n' << std::flush;
      std::cerr << "tarnwick: " << line.substr(0, line.size() - 1) << '\n' << std::flush;
    } catch (...) {  // not even memory for the line: the status alone says it
    }
    return 1;
  }
  Voice& voice = state->files.voice;
  voice.stream = &std::cerr;
  voice.quiet = options.quiet;
  voice.terminal = isatty(2) != 0;
  std::streambuf* const output = std::cout.rdbuf();
  std::unique_ptr<ProgressAwareBuffer> sharedTerminal;
  if (voice.showsProgress() && outputSharesTheTerminal()) {
    sharedTerminal = std::make_unique<ProgressAwareBuffer>(output, voice);
    std::cout.rdbuf(sharedTerminal.get());
  }
  const int status = runTarnwick(*state, std::cout);
  std::cout.rdbuf(output);  // back before the wrapper goes
  return status;
}
