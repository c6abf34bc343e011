#pragma once

// Decimal numbers written and read by the standard library's to_chars and
// from_chars, so that the same value gives the same text, and the same text
// the same bits, on every platform. The readers' one form is [sign] digits
// [. digits] [E [sign] digits] with at least one digit before the exponent,
// converted to the nearest float or double (ties to even).

#include <cstddef>
#include <string>
#include <string_view>

// The nearest value to text, which has the form above; false when its
// magnitude lies beyond the largest finite value. One too small to be told
// from zero gives a zero of its sign.
bool decimalToFloat(std::string_view text, float& out);
bool decimalToDouble(std::string_view text, double& out);

// The number at the start of text, read as the C library's strtod reads it
// in the C locale, save its hexadecimal form: white space skipped, a sign,
// then the form above or "inf", "infinity" or "nan" in any case. A number
// beyond the largest finite value gives an infinity of its sign, one too
// small to be told from zero a zero of its sign. Returns how many characters
// were read, 0 (and out 0) when no number starts the text.
std::size_t leadingNumber(std::string_view text, double& out);

// value as printf's %.*g writes it: digits significant digits (at least
// one), trailing zeros dropped, the exponent form below 1e-4 and from
// 10^digits, "inf" and "nan" with their signs.
std::string significantText(double value, int digits);

// value as printf's %g writes it (and a stream with its first settings):
// significantText with six digits.
std::string sixDigitText(double value);

// The value with decimals digits after the point, exactly as printf's "%.*f"
// writes it: the exact binary value rounded, ties to even; a negative value
// that rounds to zero keeps its sign; "inf" and "nan" with their signs. A
// text longer than 511 characters is cut there, as the 512-character buffer
// it was first printed into cut it.
std::string fixedPointText(double value, int decimals);

// The same with a '+' before a value without a '-', as printf's "%+.*f".
std::string signedFixedPointText(double value, int decimals);

// text with blanks before it to width characters, and never cut: as
// printf's %*s, %*d and %*.*f place their text.
std::string rightAligned(std::string text, std::size_t width);
