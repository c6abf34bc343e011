#pragma once

#include <stdexcept>
#include <string>

// A fault in the user's observations or settings. Its text names the file,
// the line and the column (or the option) and what is wrong; it is thrown
// where the fault is found, before anything is written, and caught once by
// the program, which then ends with status 1.
class MetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
