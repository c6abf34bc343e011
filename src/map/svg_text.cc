#include "map/svg_text.h"

#include "format/decimal_number.h"

std::string xmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string fixed(double value, int decimals) {
  std::string text = fixedPointText(value, decimals);
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    // A coordinate that rounds to zero is written without its sign.
    if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  }
  return text;
}

double textWidth(std::string_view text, double fontSize) {
  // A generous average advance, so that estimated boxes are not too small.
  return static_cast<double>(text.size()) * 0.52 * fontSize;
}
