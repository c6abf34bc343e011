#pragma once

// Shared pieces of the fuzz targets: every target reads bytes from memory
// through the readers' stream interfaces, and a stop of the run (RunStop,
// or a FormatError of the reader) is an expected outcome, never a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/run_stop.h"
#include "format/format_error.h"

// A broken promise of the code under test: abort so the fuzzer records it.
#define FUZZ_REQUIRE(condition)                                                          \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "Broken promise: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      __builtin_trap();                                                                 \
    }                                                                                   \
  } while (0)

inline std::string bytesToText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs one input; a RunStop (an input error with its message) ends it.
template <typename Body>
void untilStop(Body body) {
  try {
    body();
  } catch (const RunStop&) {
  } catch (const FormatError&) {
  }
}
