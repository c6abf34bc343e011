/*
 * Tests the conversion of seconds since 1970 to a UTC date and time, and a clock that repeats one
 * given reading.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

namespace {

// The year is kept as two digits: 1970 reads 70, 2000 reads 0 and 9999 reads 99.
TEST(Clock, UtcReadingOfSecondsSince1970) {
  struct Case {
    long long seconds;
    ClockReading reading;
  } cases[] = {
      {0, {70, 1, 1, 0, 0, 0}},
      {951782400, {0, 2, 29, 0, 0, 0}},  // a leap day of a year divisible by 400
      {1262682187, {10, 1, 5, 9, 3, 7}},
      {1293839999, {10, 12, 31, 23, 59, 59}},
      {253402300799, {99, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) EXPECT_EQ(utcReading(c.seconds), c.reading) << c.seconds;
}

TEST(Clock, FixedClockGivesTheSameReadingEveryTime) {
  const ClockSource clock = fixedClock(ClockReading{10, 1, 5, 9, 3, 7});
  EXPECT_EQ(clock(), (ClockReading{10, 1, 5, 9, 3, 7}));
  EXPECT_EQ(clock(), (ClockReading{10, 1, 5, 9, 3, 7}));
}

}  // namespace
