// The readers' decimal conversion against the C library's strtof and strtod,
// which the records were first read with: random texts of every shape the
// readers pass (signs, points at either end, long mantissas, exponents up to
// beyond the range), the halfway points between neighbouring floats written
// out exactly and a hair either side, and the ends of the range. And the
// writers' six-digit text against printf's %g, which the records were first
// written with, at a million floats spread over every binade and at the
// points where it changes form or rounds up a digit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "format/decimal_number.h"

namespace {

// "" when decimalToFloat and decimalToDouble give what strtof and strtod do
// (a value beyond the largest finite one refused where they give infinity).
std::string differenceFromTheLibrary(const std::string& text) {
  float f = 0;
  const bool readFloat = decimalToFloat(text, f);
  const float libraryFloat = std::strtof(text.c_str(), nullptr);
  if (readFloat != !std::isinf(libraryFloat) || (readFloat && std::memcmp(&f, &libraryFloat, sizeof f) != 0))
    return "float of " + text;
  double d = 0;
  const bool readDouble = decimalToDouble(text, d);
  const double libraryDouble = std::strtod(text.c_str(), nullptr);
  if (readDouble != !std::isinf(libraryDouble) || (readDouble && std::memcmp(&d, &libraryDouble, sizeof d) != 0))
    return "double of " + text;
  return "";
}

std::vector<std::string> texts() {
  std::vector<std::string> all = {"3.4028235677973366e38", "3.4028235677973367E38", "1e39",   "-1E39",  "1e-46",
                                  "7e-46",                 "7.1e-46",               "1.4e-45", "0.0",    "-0",
                                  "-1e-400",               "1e400",                 "1.e5",   "+.5E+1", "1.",
                                  "00000.0000001e-320",    "2.4703282292062328e-324", "2.4703282292062327e-324",
                                  "1.7976931348623158e308", "1.7976931348623159e308"};
  std::mt19937_64 g(32);
  for (int k = 0; k < 200000; ++k) {
    std::string t;
    const int sign = static_cast<int>(g() % 3);
    if (sign) t += sign == 1 ? '-' : '+';
    const int digits = 1 + static_cast<int>(g() % 25), point = static_cast<int>(g() % (digits + 2));
    for (int i = 0; i < digits; ++i) {
      if (i == point) t += '.';
      t += static_cast<char>('0' + (g() % 4 == 0 ? 0 : g() % 10));
    }
    if (point == digits) t += '.';
    if (g() % 2) {
      t += 'E';
      const int exponentSign = static_cast<int>(g() % 3);
      if (exponentSign) t += exponentSign == 1 ? '-' : '+';
      t += std::to_string(g() % (g() % 2 ? 400 : 60));
    }
    all.push_back(t);
  }
  for (int k = 0; k < 100000; ++k) {
    const auto bits = static_cast<std::uint32_t>(g() % 0x7f7fffff);
    float low;
    std::memcpy(&low, &bits, sizeof low);
    const double halfway = (static_cast<double>(low) + std::nextafter(low, INFINITY)) / 2;
    char exact[120];
    std::snprintf(exact, sizeof exact, "%.70E", halfway);
    const std::string t = exact;
    const std::size_t e = t.find('E');
    all.push_back(t);
    all.push_back(t.substr(0, e) + "1" + t.substr(e));     // a hair above
    all.push_back(t.substr(0, e - 8) + t.substr(e));       // cut: at or below
  }
  return all;
}

TEST(DecimalNumber, GivesTheLibrarysBitsAndRefusesWhatItTakesToInfinity) {
  int faults = 0;
  for (const std::string& t : texts()) {
    const std::string difference = differenceFromTheLibrary(t);
    if (difference.empty()) continue;
    ADD_FAILURE() << difference;
    if (++faults == 10) break;
  }
}

TEST(DecimalNumber, SixDigitTextIsPrintfsG) {
  std::vector<double> values = {0.0, -0.0, INFINITY, -INFINITY, NAN, -NAN, 1e-4, 9.999995e-5, 0.0001, 999999.0,
                                999999.5, 1e6, 1234565.0, 0.5, 1.0000005, 9.9999949, 9.9999951, 1e300, 5e-324};
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 4099) {
    float f;
    const auto b = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &b, sizeof f);
    values.push_back(f);
  }
  int faults = 0;
  for (const double v : values) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%g", v);
    if (sixDigitText(v) == printed) continue;
    ADD_FAILURE() << std::hexfloat << v << ": " << sixDigitText(v) << ", printf " << printed;
    if (++faults == 10) break;
  }
}

}  // namespace
