#pragma once

#include <stdexcept>
#include <string>

// A fault in the user's files. Its text names the file, the feature or the
// row, and what is wrong; it is thrown where the fault is found, before
// anything is written, and caught once by the program.
class DeckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
