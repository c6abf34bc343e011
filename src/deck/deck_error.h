#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in the user's files. Its text names the file, the feature or the
// row, and what is wrong; it is thrown where the fault is found, before
// anything is written, and caught once by the program. A text of several
// lines holds several faults, one a line.
class DeckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
