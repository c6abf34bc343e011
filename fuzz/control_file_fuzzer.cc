// Fuzzes the reading of the control file's eight names.

#include <algorithm>
#include <sstream>

#include "fuzz_support.h"
#include "input/control_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(bytesToText(data, size));
  std::ostringstream consoleText;
  OutputFile console{&consoleText, "console", "\n"};
  untilStop([&] {
    const auto names = readControlFile(in, console);
    for (const std::string& name : names) {
      FUZZ_REQUIRE(name.size() <= 80);
      FUZZ_REQUIRE(name.empty() || name.back() != ' ');
      // A name that reaches the file system holds no control character.
      FUZZ_REQUIRE(std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 32 || c == 127; }));
    }
  });
  return 0;
}
