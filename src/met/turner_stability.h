#pragma once

// Turner's method: the stability class (1 to 7, A to G) of an hour from the
// wind speed, the cloud cover, the ceiling and the sun.

// What the sky and the sun give for the hour. A ceiling of infinity is no
// ceiling at all.
struct TurnerSky {
  bool night = false;       // from one hour before sunset to one hour after sunrise
  double solarAltitude = 0; // degrees, by day
  int cloudTenths = 0;      // 0 to 10
  double ceilingFeet = 0;
};

// The net radiation index, -2 to 4.
int netRadiationIndex(const TurnerSky& sky);

// The wind speed in whole knots (1 knot = 0.514444 m/s), rounded half up.
int wholeKnots(double speedMetresPerSecond);

// The class of a net radiation index and a wind speed in whole knots.
int turnerClass(int netRadiationIndex, int knots);

// Cloud cover in tenths from oktas: oktas x 10 / 8, rounded half up; 9
// (sky obscured) counts as 10/10.
int tenthsFromOktas(int oktas);
