/*
 * Breaks the current system time or a given count of seconds into calendar fields, both by way of
 * a std::tm, the first in local time and the second in UTC.
 */
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace {

ClockReading readingOf(const std::tm& tm) {
  ClockReading reading;
  // tm_year counts from 1900 and tm_mon from 0, so January 2024 arrives as 124 and 0 and leaves as
  // 24 and 1.
  reading.year = (tm.tm_year + 1900) % 100;
  reading.month = tm.tm_mon + 1;
  reading.day = tm.tm_mday;
  reading.hour = tm.tm_hour;
  reading.minute = tm.tm_min;
  reading.second = tm.tm_sec;
  return reading;
}

// The C library's thread-safe conversions: Windows has them under other
// names, with the arguments the other way round.
void toLocalTime(const std::time_t& time, std::tm& out) {
#ifdef _WIN32
  localtime_s(&out, &time);
#else
  localtime_r(&time, &out);
#endif
}

void toUtc(const std::time_t& time, std::tm& out) {
#ifdef _WIN32
  gmtime_s(&out, &time);
#else
  gmtime_r(&time, &out);
#endif
}

}  // namespace

ClockReading systemClockReading() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  toLocalTime(now, local);
  return readingOf(local);
}

ClockReading utcReading(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  toUtc(time, utc);
  return readingOf(utc);
}

ClockSource fixedClock(const ClockReading& reading) {
  // The reading is captured by value, so the source stays valid after the caller's own is gone.
  return [reading] { return reading; };
}
