// The six-digit texts of the layout writer's G fields, the link messages
// and the map (sixDigitText, by to_chars) against the C library's printf
// "%g" at every float, both signs, infinities and not-a-numbers included:
// where this machine's printf is the one the stored records were written
// with, no record can move. Counts the floats whose texts differ and prints
// the first few.
//
//   six_digit_check

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "format/decimal_number.h"

int main() {
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t differ[2] = {0, 0};
  const auto sweep = [&differ](int half) {
    for (std::uint64_t bits = half; bits < (std::uint64_t{1} << 32); bits += 2) {
      const auto b = static_cast<std::uint32_t>(bits);
      float f;
      std::memcpy(&f, &b, sizeof f);
      char printed[64];
      std::snprintf(printed, sizeof printed, "%g", static_cast<double>(f));
      if (sixDigitText(f) == printed) continue;
      if (++differ[half] <= 5) std::printf("0x%08x: %s, printf %s\n", b, sixDigitText(f).c_str(), printed);
    }
  };
  std::thread other(sweep, 1);
  sweep(0);
  other.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%%g (%.0f s): 4294967296 floats, %llu differ.\n", seconds,
              static_cast<unsigned long long>(differ[0] + differ[1]));
  return differ[0] + differ[1] == 0 ? 0 : 1;
}
