/*
 * Computes the sun's altitude at an instant and the sunrise and sunset of a date. daysSinceJ2000
 * turns a date and UTC minutes into a day count, solarCoordinates turns that count into
 * declination and equation of time, and the altitude and sunrise functions build on these two
 * values. Angles pass between the functions in degrees and are multiplied by kDegree for the
 * trigonometry.
 */
#include "met/solar_position.h"

#include <cmath>

#include "core/precise_math.h"
#include "met/observation_time.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kSunriseAltitude = -0.833;  // refraction at the horizon and the sun's radius

double normalised(double degrees) {
  // fmod keeps the sign of its argument: -30 stays -30 and needs the 360 added to become 330.
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// The hour angle (degrees) at which the sun's centre stands at the given
// altitude; NaN when it never does that day (the sign of the cosine tells).
double hourAngleAt(double altitude, double latitude, double declination) {
  // The cosine itself is returned, so that the caller can test it before taking the arccosine:
  // above 1 the sun stays below the altitude, under -1 it stays above.
  return (preciseSin(altitude * kDegree) - preciseSin(latitude * kDegree) * preciseSin(declination * kDegree)) /
         (preciseCos(latitude * kDegree) * preciseCos(declination * kDegree));
}

}  // namespace

// The minutes may lie outside 0 to 1440, as they can during sunriseSunset; the sum then runs into
// the neighbouring day.
double daysSinceJ2000(int year, int month, int day, double minutesUtc) {
  // 2000-01-01 is day 10957 after 1970-01-01; J2000 is its noon.
  return static_cast<double>(daysFromCivil(year, month, day) - 10957) - 0.5 + minutesUtc / 1440.0;
}

SolarCoordinates solarCoordinates(double days) {
  const double t = days / 36525.0;  // Julian centuries
  const double meanLongitude = normalised(280.46646 + t * (36000.76983 + t * 0.0003032));
  const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double m = meanAnomaly * kDegree;
  const double centre = preciseSin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        preciseSin(2 * m) * (0.019993 - 0.000101 * t) + preciseSin(3 * m) * 0.000289;
  const double node = (125.04 - 1934.136 * t) * kDegree;
  const double apparentLongitude = (meanLongitude + centre - 0.00569 - 0.00478 * preciseSin(node)) * kDegree;
  // Degrees, minutes and seconds of arc, nested: at t = 0 this is 23 degrees 26' 21.448", about
  // 23.4393 degrees.
  const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
  const double obliquity = (meanObliquity + 0.00256 * preciseCos(node)) * kDegree;

  SolarCoordinates c;
  c.declination = preciseAsin(preciseSin(obliquity) * preciseSin(apparentLongitude)) / kDegree;
  const double y = preciseTan(obliquity / 2) * preciseTan(obliquity / 2);
  const double l0 = meanLongitude * kDegree;
  const double e = eccentricity;
  const double radians = y * preciseSin(2 * l0) - 2 * e * preciseSin(m) +
                         4 * e * y * preciseSin(m) * preciseCos(2 * l0) - 0.5 * y * y * preciseSin(4 * l0) -
                         1.25 * e * e * preciseSin(2 * m);
  // One degree of the earth's turn takes 4 minutes of time.
  c.equationOfTime = 4.0 * radians / kDegree;
  return c;
}

double solarAltitude(double days, double latitude, double longitude) {
  const SolarCoordinates c = solarCoordinates(days);
  // The day count starts at noon, so half a day is added before the fraction is taken: days = 0
  // gives 0.5 * 1440 = 720 minutes.
  const double minutesUtc = (days + 0.5 - std::floor(days + 0.5)) * 1440.0;
  const double trueSolarMinutes = minutesUtc + c.equationOfTime + 4.0 * longitude;
  const double hourAngle = (trueSolarMinutes / 4.0 - 180.0) * kDegree;
  const double sinAltitude =
      preciseSin(latitude * kDegree) * preciseSin(c.declination * kDegree) +
      preciseCos(latitude * kDegree) * preciseCos(c.declination * kDegree) * preciseCos(hourAngle);
  // Rounding can carry the sum slightly past 1 with the sun overhead, where the arcsine is
  // undefined.
  return preciseAsin(std::fmax(-1.0, std::fmin(1.0, sinAltitude))) / kDegree;
}

SunriseSunset sunriseSunset(int year, int month, int day, double latitude, double longitude) {
  SunriseSunset s;
  // Each time is found with the sun's coordinates at the time itself: start
  // from the local noon and refine twice.
  const auto event = [&](double sign) {
    // Mean noon at the site in UTC: longitude -90 gives 720 + 360 = 1080 minutes.
    double minutes = 720.0 - 4.0 * longitude;
    for (int pass = 0; pass < 3; ++pass) {
      const SolarCoordinates c = solarCoordinates(daysSinceJ2000(year, month, day, minutes));
      const double cosine = hourAngleAt(kSunriseAltitude, latitude, c.declination);
      if (cosine > 1.0) s.alwaysDown = true;
      if (cosine < -1.0) s.alwaysUp = true;
      if (s.alwaysDown || s.alwaysUp) return 0.0;
      const double hourAngle = preciseAcos(cosine) / kDegree;
      // Sign 1 puts the event before noon, -1 after it. The result is not wrapped, so far from
      // Greenwich it can be negative or above 1440 minutes.
      minutes = 720.0 - 4.0 * (longitude + sign * hourAngle) - c.equationOfTime;
    }
    return minutes;
  };
  s.sunrise = event(1.0);
  // This search can set a flag as well, so the flags have to be read before either time is used.
  if (!s.alwaysDown && !s.alwaysUp) s.sunset = event(-1.0);
  return s;
}
