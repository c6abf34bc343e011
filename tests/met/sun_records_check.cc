// Whether the met companion's stability classes can move with the sine,
// cosine, tangent, arc sine and arc cosine it computes the sun with. Its
// own correctly rounded functions differ from the C library's (glibc 2.36
// with FMA, which the stored met files were made with) by a unit in the last
// place at about one argument in a thousand. What reaches the met file of
// the sun is only the net radiation index: the night (from one hour before
// sunset to one hour after sunrise, at the middle of each hour) and, by day,
// the sun's altitude against 15, 35 and 60 degrees. This program computes
// both with each set of functions, for sites over the globe and every hour
// of years from 1950 to 2050, and counts the hours whose index differs (a
// record that would move) besides the hours whose altitude or sunrise and
// sunset differ at all.
//
//   sun_records_check [--latitude-step DEGREES] [--years Y,Y,...]

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/precise_math.h"
#include "met/observation_time.h"
#include "met/solar_position.h"
#include "met/turner_stability.h"

// The sun's code compiled a second time, on the C library's functions (held
// in pointers so that the compiler calls the library, not its own folding).
namespace library_sun {
double (*volatile sinOf)(double) = std::sin;
double (*volatile cosOf)(double) = std::cos;
double (*volatile tanOf)(double) = std::tan;
double (*volatile asinOf)(double) = std::asin;
double (*volatile acosOf)(double) = std::acos;
#define preciseSin sinOf
#define preciseCos cosOf
#define preciseTan tanOf
#define preciseAsin asinOf
#define preciseAcos acosOf
#include "met/solar_position.cc"
#undef preciseSin
#undef preciseCos
#undef preciseTan
#undef preciseAsin
#undef preciseAcos
}  // namespace library_sun

namespace {

struct Counts {
  std::uint64_t hours = 0, altitudeDiffers = 0, sunTimesDiffer = 0, indexDiffers = 0;
};

struct SunFunctions {
  double (*altitude)(double, double, double);
  SunriseSunset (*riseSet)(int, int, int, double, double);
};

constexpr SunFunctions kOwn{solarAltitude, sunriseSunset};
constexpr SunFunctions kLibrary{library_sun::solarAltitude, library_sun::sunriseSunset};

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The clear-sky net radiation index of the hour ending at hour (1 to 24,
// local standard time) of a date, as the met companion forms it: its night
// rule and its altitude at the middle of the hour.
int clearSkyIndex(double altitude, const SunriseSunset& sun, int hour, double offsetMinutes) {
  const double middle = (hour - 0.5) * 60.0;
  TurnerSky sky;
  sky.solarAltitude = altitude;
  sky.night = sun.alwaysDown || (!sun.alwaysUp && (middle < sun.sunrise + offsetMinutes + 60.0 ||
                                                   middle >= sun.sunset + offsetMinutes - 60.0));
  sky.ceilingFeet = std::numeric_limits<double>::infinity();
  return netRadiationIndex(sky);
}

void sweepSite(int year, double latitude, double longitude, double utcOffset, Counts& c) {
  const double offsetMinutes = utcOffset * 60.0;
  SunriseSunset own, library;
  bool sunTimesDiffer = false;
  for (HourEnding t{year, 1, 1, 1}; t.year == year; t = nextHour(t)) {
    if (t.hour == 1) {
      own = kOwn.riseSet(t.year, t.month, t.day, latitude, longitude);
      library = kLibrary.riseSet(t.year, t.month, t.day, latitude, longitude);
      sunTimesDiffer = !sameBits(own.sunrise, library.sunrise) || !sameBits(own.sunset, library.sunset) ||
                       own.alwaysUp != library.alwaysUp || own.alwaysDown != library.alwaysDown;
    }
    const double days = daysSinceJ2000(t.year, t.month, t.day, (t.hour - 0.5) * 60.0 - offsetMinutes);
    const double a = kOwn.altitude(days, latitude, longitude), b = kLibrary.altitude(days, latitude, longitude);
    ++c.hours;
    c.altitudeDiffers += !sameBits(a, b);
    c.sunTimesDiffer += sunTimesDiffer;
    if (clearSkyIndex(a, own, t.hour, offsetMinutes) != clearSkyIndex(b, library, t.hour, offsetMinutes)) {
      ++c.indexDiffers;
      std::printf("differs: %s at %.4f, %.4f\n", timeText(t).c_str(), latitude, longitude);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double latitudeStep = 2.0;
  std::vector<int> years{1950, 2000, 2025, 2050};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--latitude-step" && i + 1 < argc) {
      latitudeStep = std::atof(argv[++i]);
    } else if (arg == "--years" && i + 1 < argc) {
      years.clear();
      std::istringstream list(argv[++i]);
      for (std::string year; std::getline(list, year, ',');) years.push_back(std::atoi(year.c_str()));
    } else {
      std::fprintf(stderr, "usage: %s [--latitude-step DEGREES] [--years Y,Y,...]\n", argv[0]);
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  // Latitudes from pole to pole (the polar days and nights included);
  // longitudes every 7.5 degrees and a little off the hour meridians, each
  // with its zone's whole-hour offset, and a half-hour zone every fourth.
  std::vector<double> latitudes;
  for (double lat = -89.5; lat < 90.0; lat += latitudeStep) latitudes.push_back(lat);
  Counts halves[2];
  const auto sweep = [&](int half) {
    for (std::size_t i = half; i < latitudes.size(); i += 2)
      for (const int year : years)
        for (int k = 0; k < 48; ++k) {
          const double longitude = -180.0 + 7.5 * k + 0.37;
          const double offset = std::round(longitude / 15.0) + (k % 4 == 3 ? 0.5 : 0.0);
          sweepSite(year, latitudes[i], longitude, offset, halves[half]);
        }
  };
  std::thread other(sweep, 1);
  sweep(0);
  other.join();
  const Counts c{halves[0].hours + halves[1].hours, halves[0].altitudeDiffers + halves[1].altitudeDiffers,
                 halves[0].sunTimesDiffer + halves[1].sunTimesDiffer, halves[0].indexDiffers + halves[1].indexDiffers};
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("sun records (%.0f s): %llu site-hours; altitude differs at %llu, sunrise or sunset at %llu; "
              "net radiation index differs at %llu.\n",
              seconds, static_cast<unsigned long long>(c.hours), static_cast<unsigned long long>(c.altitudeDiffers),
              static_cast<unsigned long long>(c.sunTimesDiffer), static_cast<unsigned long long>(c.indexDiffers));
  return c.indexDiffers == 0 ? 0 : 1;
}
