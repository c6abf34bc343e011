#pragma once

#include <string>

// A fault met while reading a free-format record or writing a line: an
// unreadable value, a file that ends too early, a write that failed. The
// run turns it into a stop, exactly as if the run itself had stopped.
struct FormatError {
  std::string reason;  // the message, as written or to be written
  // The reader has written its message to the files it was given before
  // raising the error; a failed write has not (the writer knows only the
  // file that failed), so whoever catches it tells the console.
  bool announced = true;
  std::string place;  // "FILE:LINE" of the fault, when known
  std::string said;   // the fault in plain words; empty: the reason as written
};
