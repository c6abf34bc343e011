// The readers' decimal conversion against the C library's strtof and strtod,
// which the records were first read with: random texts of every shape the
// readers pass (signs, points at either end, long mantissas, exponents up to
// beyond the range), the halfway points between neighbouring floats written
// out exactly and a hair either side, and the ends of the range; and the
// general reader against strtod on the same texts with blanks, signs, words
// and trailing characters about them. And the writers' texts against printf,
// which the records were first written with: %g at a million floats spread
// over every binade and at the points where it changes form or rounds up a
// digit; %.*f, %+.*f, %*.*f and %.*g at floats of every binade and both
// signs, ties in the last decimal, any double, and the texts too long for
// the first buffer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// What leadingNumber and strtod make of text: the count of characters read
// and the value's bits, "" when they agree.
std::string differenceFromStrtod(const std::string& text) {
  double value = 0;
  const std::size_t read = leadingNumber(text, value);
  char* end = nullptr;
  const double library = std::strtod(text.c_str(), &end);
  if (read != static_cast<std::size_t>(end - text.c_str())) return "length of \"" + text + "\"";
  // A NaN's payload ("nan(12)") is not kept, its sign is.
  const bool sameNaN = std::isnan(value) && std::isnan(library) && std::signbit(value) == std::signbit(library);
  if (!sameNaN && std::memcmp(&value, &library, sizeof value) != 0) return "value of \"" + text + "\"";
  return "";
}

TEST(DecimalNumber, LeadingNumberReadsWhatStrtodReads) {
  std::vector<std::string> all = {"",       " ",        "7",        "  7",       "\t\n-3.5e2x", "+5",     "-+5",
                                  "+-5",    "--5",      "- 5",      "inf",       "-Infinity",  "INFINITE", "nan",
                                  "-NaN",   "nan(12)",  "Inf ",     "1e",        "1e+",        "1e+x",   ".e1",
                                  ".",      "-.",       "-.5,",     "5.",        "1e400",      "-1e400", "-1e-400",
                                  "5e-324", "1,5",      "12.50 m",  "0",         "-0",         "e5",     "0e"};
  for (std::string& t : texts()) all.push_back(std::move(t));
  int faults = 0;
  for (const std::string& t : all) {
    const std::string difference = differenceFromStrtod(t);
    if (difference.empty()) continue;
    ADD_FAILURE() << difference;
    if (++faults == 10) break;
  }
  // The one form strtod reads and leadingNumber does not: hexadecimal.
  double value = 1;
  EXPECT_EQ(leadingNumber("0x10", value), 1u);
  EXPECT_EQ(value, 0.0);
}

std::string printf1(const char* format, int a, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, value);
  return text;
}

std::string printf2(const char* format, int a, int b, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b, value);
  return text;
}

// value at decimals, digits and width in the forms whose bits are set in
// forms (1: %.*f, 2: %+.*f, 4: %*.*f, 8: %.*g); "" when every text is printf's.
std::string differenceFromPrintf(double value, int decimals, int digits, int width, unsigned forms) {
  if ((forms & 1) && fixedPointText(value, decimals) != printf1("%.*f", decimals, value)) return "%.*f";
  if ((forms & 2) && signedFixedPointText(value, decimals) != printf1("%+.*f", decimals, value)) return "%+.*f";
  if ((forms & 4) && rightAligned(fixedPointText(value, decimals), width) != printf2("%*.*f", width, decimals, value))
    return "%*.*f";
  if ((forms & 8) && significantText(value, digits) != printf1("%.*g", digits, value)) return "%.*g";
  return "";
}

TEST(DecimalNumber, WrittenTextsAreWhatPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values;
  std::mt19937_64 random(42);
  for (int n = 0; n < 100000; ++n) {
    // Halves, quarters, ...: ties in the last decimal.
    values.push_back(std::ldexp(static_cast<double>(random() % 200001) - 100000, -static_cast<int>(random() % 12)));
    if (n % 5 != 0) continue;
    const std::uint64_t bits = random();  // any double
    double d;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
  }
  // Floats over every binade, both signs.
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 31); bits += 997) {
    const auto b = static_cast<std::uint32_t>(bits | ((bits / 997) & 1) << 31);
    float f;
    std::memcpy(&f, &b, sizeof f);
    values.push_back(f);
  }
  int faults = 0;
  const auto check = [&](double value, int decimals, int digits, int width, unsigned forms) {
    const std::string difference = differenceFromPrintf(value, decimals, digits, width, forms);
    if (difference.empty() || faults >= 10) return;
    ADD_FAILURE() << std::hexfloat << value << " to " << decimals << " decimals, " << digits << " digits, width "
                  << width << ": " << difference;
    ++faults;
  };
  // One form for each value in turn, to keep the sweep quick.
  for (std::size_t i = 0; i < values.size(); ++i)
    check(values[i], static_cast<int>(i % 9), 1 + static_cast<int>(i % 17), static_cast<int>(i % 13), 1u << (i % 4));
  // Ties, signed zeros, the ends of the range and the words, in every form.
  for (const double value : {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, -0.125, 0.05, 0.15, 1.005, -0.004,
                             -0.0049, 9.5, 0.95, 99.995, 1e-300, -4e-7, 5e-324, 1e21, -1e21, 1e22, 3e25, 1.5e300,
                             123456789.125, 9.999999e99, 1.7976931348623157e308, inf, -inf, nan, -nan})
    for (int decimals = 0; decimals <= 8; ++decimals)
      for (int digits = 1; digits <= 17; ++digits) check(value, decimals, digits, decimals + digits % 7, 15);
}

// A text longer than the first printing's 512-character buffer is cut as
// that buffer cut it; a negative count of decimals is printf's six.
TEST(DecimalNumber, FixedPointTextBeyondItsBuffer) {
  for (const int decimals : {200, 210, 400, 1000}) {
    char printed[512];
    std::snprintf(printed, sizeof printed, "%.*f", decimals, -1.7976931348623157e308);
    EXPECT_EQ(fixedPointText(-1.7976931348623157e308, decimals), printed) << decimals;
  }
  EXPECT_EQ(fixedPointText(2.5, -1), "2.500000");
}

}  // namespace
