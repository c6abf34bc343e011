/*
 * Finds control bytes and writes them as escapes. Bytes are tested as unsigned: as a signed char,
 * a UTF-8 byte from 0x80 up would be negative, fall below 0x20 and be escaped.
 */
#include "core/visible_text.h"

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::string visibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!isControl(byte)) {
      shown += c;
      continue;
    }
    switch (byte) {
      case '\r': shown += "\\r"; break;
      case '\n': shown += "\\n"; break;
      case '\t': shown += "\\t"; break;
      case '\0': shown += "\\0"; break;
      case 0x1b: shown += "\\e"; break;
      default:
        // Always two digits, high half first: 0x7f gives \x7F, 0x01 gives \x01.
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

std::size_t findControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isControl(static_cast<unsigned char>(text[i]))) return i;
  return std::string_view::npos;
}
