#include "format/decimal_number.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a number of the form that from_chars found out of range is large
// (rather than too small): the place of its first non-zero digit, as a power
// of ten, plus its exponent. Out of range lies beyond 10^38 or below 10^-38,
// so the sign of that sum tells.
bool beyondTheLargest(std::string_view text) {
  std::size_t i = 0;
  long long wholeDigits = 0, leadingZerosAfterPoint = 0;  // counted from the first non-zero digit
  bool found = false, afterPoint = false;
  for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      afterPoint = true;
    } else if (found || text[i] != '0') {
      found = true;
      if (!afterPoint) ++wholeDigits;
    } else if (afterPoint) {
      ++leadingZerosAfterPoint;
    }
  }
  const long long place = wholeDigits > 0 ? wholeDigits - 1 : -(leadingZerosAfterPoint + 1);
  long long exponent = 0;
  if (i < text.size()) {  // E [sign] digits
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size(); ++i)
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    if (negative) exponent = -exponent;
  }
  return place + exponent > 0;
}

template <typename Real>
bool decimalTo(std::string_view text, Real& out) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  Real magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error == std::errc::result_out_of_range) {
    if (beyondTheLargest(text)) return false;
    magnitude = 0;
  }
  out = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool decimalToFloat(std::string_view text, float& out) { return decimalTo(text, out); }

bool decimalToDouble(std::string_view text, double& out) { return decimalTo(text, out); }

std::string sixDigitText(double value) {
  // to_chars with a precision is specified to write what printf writes.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}
