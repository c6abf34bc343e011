#pragma once

#include <stdexcept>
#include <string>

#include "core/visible_text.h"

// A fault in the user's files. Its text names the file, the feature or the
// row, and what is wrong; it is thrown where the fault is found, before
// anything is written, and caught once by the program. What the text quotes
// from a user's file has its control characters made visible: a NUL would
// cut the message short and an escape byte would reach the terminal.
class DeckError : public std::runtime_error {
 public:
  explicit DeckError(const std::string& text) : std::runtime_error(visibleText(text)) {}
};
