#include "format/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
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

// The magnitude at the start of text (no sign before it), as from_chars
// reads it; one out of range gives infinity when it lies beyond the largest
// finite value (beyond is then set) and zero when it is too small.
// Returns the end of the number, or nullptr when none starts the text.
template <typename Real>
const char* readMagnitude(std::string_view text, Real& magnitude, bool& beyond) {
  magnitude = 0;
  beyond = false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error == std::errc::invalid_argument) return nullptr;
  if (error == std::errc::result_out_of_range) {
    beyond = beyondTheLargest(text.substr(0, end - text.data()));
    magnitude = beyond ? std::numeric_limits<Real>::infinity() : 0;
  }
  return end;
}

template <typename Real>
bool decimalTo(std::string_view text, Real& out) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  Real magnitude = 0;
  bool beyond = false;
  readMagnitude(text, magnitude, beyond);
  if (beyond) return false;
  out = negative ? -magnitude : magnitude;
  return true;
}

// What the C library counts as white space in the C locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// to_chars of value in format to precision; longest bounds the text for a
// precision too large for the first buffer. to_chars with a precision is
// specified to write what printf writes with the same precision; a negative
// precision is printf's default of six.
std::string charsOf(double value, std::chars_format format, int precision, std::size_t longest) {
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec == std::errc()) return std::string(buffer, result.ptr);
  std::string text(longest, '\0');
  text.resize(std::to_chars(text.data(), text.data() + text.size(), value, format, precision).ptr - text.data());
  return text;
}

}  // namespace

bool decimalToFloat(std::string_view text, float& out) { return decimalTo(text, out); }

bool decimalToDouble(std::string_view text, double& out) { return decimalTo(text, out); }

std::size_t leadingNumber(std::string_view text, double& out) {
  out = 0;
  std::size_t at = 0;
  while (at < text.size() && isWhiteSpace(text[at])) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) return 0;  // from_chars would take a second sign
  double magnitude = 0;
  bool beyond = false;
  const char* end = readMagnitude(text.substr(at), magnitude, beyond);
  if (end == nullptr) return 0;
  out = negative ? -magnitude : magnitude;
  return static_cast<std::size_t>(end - text.data());
}

std::string significantText(double value, int digits) {
  // "-" d "." (digits - 1 more) "e-308"
  return charsOf(value, std::chars_format::general, digits, static_cast<std::size_t>(std::max(digits, 6)) + 8);
}

std::string sixDigitText(double value) { return significantText(value, 6); }

std::string fixedPointText(double value, int decimals) {
  constexpr std::size_t kFirstBuffer = 511;
  // "-", 309 digits before the point (DBL_MAX), the point and the decimals
  const std::size_t longest = 311 + static_cast<std::size_t>(decimals < 0 ? 6 : decimals);
  std::string text = charsOf(value, std::chars_format::fixed, decimals, longest);
  if (text.size() > kFirstBuffer) text.resize(kFirstBuffer);
  return text;
}

std::string signedFixedPointText(double value, int decimals) {
  std::string text = fixedPointText(value, decimals);
  return text[0] == '-' ? text : '+' + text;
}

std::string rightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
