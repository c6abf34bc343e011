#pragma once

#include <string>
#include <string_view>

// Text with &, <, >, " and ' written as XML entities.
std::string xmlEscape(std::string_view text);

// A number with the given decimals ("%.*f"), for coordinates and values.
std::string fixed(double value, int decimals);

// Estimated width in pixels of a text in the picture's sans-serif font.
double textWidth(std::string_view text, double fontSize);
