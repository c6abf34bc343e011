#pragma once

#include <string>
#include <vector>

#include "met/met_settings.h"
#include "met/observation_time.h"

// One hour of the met data file, in the file's units: the direction the air
// moves toward (degrees), the wind speed (m/s), the temperature (K), the
// stability class (1 to 7) and the two mixing heights (m), each as the
// file will hold it (rounded to the decimals of its field).
struct MetFileHour {
  HourEnding time;
  double toward = 0, speed = 0, temperature = 0;
  int stabilityClass = 0;
  double ruralMixing = 0, urbanMixing = 0;
  int line = 0;          // the observations' line; 0 for an hour filled in
  bool turner = false;   // the class came from Turner's method
};

// A run of missing hours filled by carrying the hour before forward.
struct FilledGap {
  int lineAfter = 0;     // the line of the hour after the gap
  HourEnding first, last;
  int hours = 0;
};

struct MetHours {
  std::vector<MetFileHour> hours;
  std::vector<FilledGap> gaps;
  std::vector<std::string> ignoredColumns;
};

// Reads the observations (a CSV file's whole text) hour by hour into the
// met data file's hours, with the settings for what the columns do not
// give. Any fault is refused with a MetError naming the file, the line and
// the column: nothing is returned then.
MetHours readObservations(const std::string& text, const std::string& fileName, const MetSettings& settings);
