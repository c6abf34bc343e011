#pragma once

#include <string>
#include <string_view>

// The one way a run stops early. The procedure that detects the condition
// writes its message to the files that should carry it, then raises RunStop;
// main catches it, flushes and closes every output and exits with status 1.
struct RunStop {
  std::string reason;  // the message as written (for tests and the exit path)
  bool onConsole = true;  // false: the stop path still has to write reason there
};

[[noreturn]] void stopRun(std::string_view reason);
