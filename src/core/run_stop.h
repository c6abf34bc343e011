#pragma once

#include <string>
#include <string_view>

#include "format/free_format_reader.h"

// The one way a run stops early. The procedure that detects the condition
// writes its message to the files that should carry it, then raises RunStop;
// main catches it, flushes and closes every output and exits with status 1.
// The catch also says the stop on standard error, in plain words, with the
// place of its cause where that is known.
struct RunStop {
  std::string reason;  // the message as written (for tests and the exit path)
  bool onConsole = true;  // false: the stop path still has to write reason there
  std::string place;  // "FILE:LINE" or "FILE" of the cause; empty when unknown
  std::string said;   // the reason in plain words; empty: the reason as written
};

[[noreturn]] void stopRun(std::string_view reason);
// A stop whose records say `reason` and whose standard-error line says
// `said` at `place` (either may be empty).
[[noreturn]] void stopRun(std::string_view reason, std::string place, std::string said);

// "FILE:LINE", or "FILE" when no line is known (line 0).
std::string placeOf(const std::string& file, int line);

// Gives a stop raised inside `body` the place the reader has reached (the
// record just read) when it has none, so that a check deep down needs not
// know which file it is checking.
template <typename Body>
void withStopPlace(const FreeFormatReader& in, Body body) {
  try {
    body();
  } catch (RunStop& stop) {
    if (stop.place.empty()) stop.place = placeOf(in.fileName(), in.lineNumber());
    throw;
  }
}
