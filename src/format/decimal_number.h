#pragma once

// Decimal numbers written and read by the standard library's to_chars and
// from_chars, so that the same value gives the same text, and the same text
// the same bits, on every platform. The readers' one form is [sign] digits
// [. digits] [E [sign] digits] with at least one digit before the exponent,
// converted to the nearest float or double (ties to even).

#include <string>
#include <string_view>

// The nearest value to text, which has the form above; false when its
// magnitude lies beyond the largest finite value. One too small to be told
// from zero gives a zero of its sign.
bool decimalToFloat(std::string_view text, float& out);
bool decimalToDouble(std::string_view text, double& out);

// value as printf's %g writes it: six significant digits, trailing zeros
// dropped, the exponent form below 1e-4 and from 1e6, "inf" and "nan" with
// their signs.
std::string sixDigitText(double value);
