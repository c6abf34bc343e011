/*
 * Turns four header numbers and a list of hours into the fixed-column text of a met data file.
 * Values are formatted and padded on the left to their widths; nothing is checked here, so the
 * hours must already be in range and in order.
 */
#include "met/met_file_writer.h"

#include "format/decimal_number.h"

std::string metFileText(const std::array<long, 4>& header, const std::vector<MetFileHour>& hours) {
  std::string text = std::to_string(header[0]) + " " + std::to_string(header[1]) + " " + std::to_string(header[2]) +
                     " " + std::to_string(header[3]) + "\n";
  const auto whole = [](int value, std::size_t width) { return rightAligned(std::to_string(value), width); };
  const auto fixed = [](double value, std::size_t width, int decimals) {
    return rightAligned(fixedPointText(value, decimals), width);
  };
  // No separators are added between fields, so a reader depends on the widths alone: they add up
  // to 48 characters. The year keeps its last two digits, 1998 becoming 98.
  for (const MetFileHour& h : hours) {
    // Year (two digits), month, day, hour; direction, speed; temperature;
    // class; rural and urban mixing heights.
    text += whole(h.time.year % 100, 2) + whole(h.time.month, 2) + whole(h.time.day, 2) + whole(h.time.hour, 2) +
            fixed(h.toward, 9, 2) + fixed(h.speed, 9, 2) + fixed(h.temperature, 6, 1) + whole(h.stabilityClass, 2) +
            fixed(h.ruralMixing, 7, 1) + fixed(h.urbanMixing, 7, 1) + "\n";
  }
  return text;
}
