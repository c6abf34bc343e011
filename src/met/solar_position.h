#pragma once

// The sun seen from a site, by the low-precision solar coordinates of the
// astronomical almanac (mean longitude and anomaly, equation of centre,
// nutation and aberration in longitude): good to about 0.01 degree in
// declination and a few seconds in the equation of time between 1950 and
// 2050. Longitudes are degrees east (west negative), latitudes north.

// Days since 2000-01-01 12:00 UTC of an instant given as a date and the
// minutes after its midnight UTC.
double daysSinceJ2000(int year, int month, int day, double minutesUtc);

struct SolarCoordinates {
  double declination = 0;      // degrees
  double equationOfTime = 0;   // minutes, apparent minus mean solar time
};
SolarCoordinates solarCoordinates(double daysSinceJ2000);

// The sun's altitude above the horizon at the instant, degrees, without
// refraction (the geometric altitude of the sun's centre).
double solarAltitude(double daysSinceJ2000, double latitude, double longitude);

// Sunrise and sunset of a date at the site, in minutes after the date's
// midnight UTC, for the sun's upper limb on the horizon with the standard
// 0.833 degree for refraction and the sun's radius. When the sun stays up
// all day, or down all day, neither time exists.
struct SunriseSunset {
  bool alwaysUp = false, alwaysDown = false;
  double sunrise = 0, sunset = 0;
};
SunriseSunset sunriseSunset(int year, int month, int day, double latitude, double longitude);
