#include "met/met_file_writer.h"

#include <cstdio>

std::string metFileText(const std::array<long, 4>& header, const std::vector<MetFileHour>& hours) {
  std::string text = std::to_string(header[0]) + " " + std::to_string(header[1]) + " " + std::to_string(header[2]) +
                     " " + std::to_string(header[3]) + "\n";
  char line[96];
  for (const MetFileHour& h : hours) {
    // Year (two digits), month, day, hour; direction, speed; temperature;
    // class; rural and urban mixing heights.
    std::snprintf(line, sizeof line, "%2d%2d%2d%2d%9.2f%9.2f%6.1f%2d%7.1f%7.1f\n", h.time.year % 100, h.time.month,
                  h.time.day, h.time.hour, h.toward, h.speed, h.temperature, h.stabilityClass, h.ruralMixing,
                  h.urbanMixing);
    text += line;
  }
  return text;
}
