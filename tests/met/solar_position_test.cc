// The sun against published values: the almanac's solar coordinates of a
// date, sunrise and sunset as the almanacs print them for two cities, and
// the noon altitude at the solstice.

#include <gtest/gtest.h>

#include <cmath>

#include "met/solar_position.h"

namespace {

TEST(SolarPosition, DeclinationAndEquationOfTime) {
  // 1992 October 13 at 0h: apparent declination -7.78507 degrees, equation of time 13 min 42.6 s.
  const double days = daysSinceJ2000(1992, 10, 13, 0.0);
  EXPECT_DOUBLE_EQ(days, -2636.5);
  const SolarCoordinates c = solarCoordinates(days);
  EXPECT_NEAR(c.declination, -7.78507, 0.01);
  EXPECT_NEAR(c.equationOfTime, 13.0 + 42.6 / 60.0, 0.1);
}

struct SunDay {
  const char* place;
  int year, month, day;
  double latitude, longitude, utcOffset;  // local clock time of the printed times
  double sunrise, sunset;                 // local clock minutes after midnight, as printed
};

TEST(SolarPosition, SunriseAndSunsetAsPrinted) {
  const SunDay days[] = {
      {"London, midsummer (summer time)", 2024, 6, 21, 51.5074, -0.1278, 1, 4 * 60 + 43, 21 * 60 + 21},
      {"New York, midwinter", 2024, 12, 21, 40.7128, -74.0060, -5, 7 * 60 + 17, 16 * 60 + 32},
  };
  for (const SunDay& d : days) {
    const SunriseSunset s = sunriseSunset(d.year, d.month, d.day, d.latitude, d.longitude);
    ASSERT_FALSE(s.alwaysUp || s.alwaysDown) << d.place;
    // The printed times are to the minute.
    EXPECT_NEAR(s.sunrise + d.utcOffset * 60, d.sunrise, 1.0) << d.place;
    EXPECT_NEAR(s.sunset + d.utcOffset * 60, d.sunset, 1.0) << d.place;
  }
}

TEST(SolarPosition, NoonAltitudeAndPolarDays) {
  // London at midsummer 2024: 90 - 51.5074 + 23.436 (the obliquity of 2024) at the meridian.
  double highest = -90;
  for (double minutes = 11 * 60; minutes <= 13 * 60; minutes += 0.5)
    highest = std::fmax(highest, solarAltitude(daysSinceJ2000(2024, 6, 20, minutes), 51.5074, -0.1278));
  EXPECT_NEAR(highest, 61.93, 0.05);
  // Midnight sun at 78 N in June, polar night in December.
  EXPECT_TRUE(sunriseSunset(2024, 6, 21, 78.2, 15.6).alwaysUp);
  EXPECT_TRUE(sunriseSunset(2024, 12, 21, 78.2, 15.6).alwaysDown);
}

}  // namespace
