#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/visible_text.h"

// A fault in the user's files. Its text names the file, the feature or the
// row, and what is wrong; it is thrown where the fault is found, before
// anything is written, and caught once by the program. A text of several
// lines holds several faults, one a line. What the text quotes from a
// user's file has its control characters made visible: a NUL would cut the
// message short and an escape byte would reach the terminal.
class DeckError : public std::runtime_error {
 public:
  explicit DeckError(const std::string& text) : std::runtime_error(visibleLines(text)) {}

 private:
  // Each line of the text made visible, the line ends kept between them.
  static std::string visibleLines(const std::string& text) {
    std::string shown;
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find('\n', start);
      shown += visibleText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return shown;
      shown += '\n';
      start = end + 1;
    }
  }
};

// The faults of the site file's features, gathered so that one run reports
// every one of them (up to a cap) rather than the first: each check runs in
// `check`, and `throwIfAny` then stops the build with all it kept.
class DeckFaults {
 public:
  static constexpr std::size_t kShown = 20;

  // Runs `body`; a fault it throws is kept, and false returned.
  template <class Body>
  bool check(Body&& body) {
    try {
      body();
      return true;
    } catch (const DeckError& fault) {
      keep(fault.what());
      return false;
    }
  }
  void throwIfAny() const;

 private:
  void keep(const std::string& fault);
  std::vector<std::string> faults_;
  std::size_t further_ = 0;
};
