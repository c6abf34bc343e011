#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace {

ClockReading readingOf(const std::tm& tm) {
  ClockReading reading;
  reading.year = (tm.tm_year + 1900) % 100;
  reading.month = tm.tm_mon + 1;
  reading.day = tm.tm_mday;
  reading.hour = tm.tm_hour;
  reading.minute = tm.tm_min;
  reading.second = tm.tm_sec;
  return reading;
}

}  // namespace

ClockReading systemClockReading() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return readingOf(local);
}

ClockReading utcReading(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  return readingOf(utc);
}

ClockSource fixedClock(const ClockReading& reading) {
  return [reading] { return reading; };
}
