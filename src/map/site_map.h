#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "map/wind_hours.h"

// What the site picture shows, in metres and in the report's unit.
struct MapLink {
  int number = 0;
  bool queue = false;  // a queue link, drawn with its full input length
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, W = 0;
};

struct MapReceptor {
  std::string name;  // without trailing blanks
  float X = 0, Y = 0;
  double highest = 0;  // highest hourly total of the run
  bool overflow = false;  // a total too wide for the time-series field
  // What the map shows for the receptor (its colour and label): the highest
  // hourly total, a statistic of the run's summary, or a change between two
  // runs; with the day and hour it belongs to, where there is one.
  double value = 0;
  std::string label;  // the value as the map prints it; empty: two decimals
  std::string when;   // "hour 17 of 2024-01-16", or empty
};

// What the receptors are coloured by.
struct ShownStatistic {
  std::string name = "max-hour";  // the summary's name of the statistic
  // "Highest hourly total", "1h-1: highest 1-hour value", "Change B - A in 8h-1: ..."
  std::string title = "Highest hourly total";
  bool change = false;           // B - A of two runs: a scale diverging from zero
  bool fromSummary = false;      // the values come from the run's summary
  bool limited = false;          // a standard's value is drawn and receptors above it are ringed
  double limit = 0;
};

// One hour line of the time series: date, hour and one total per receptor.
struct SeriesHour {
  int year = 0, month = 0, day = 0, hour = 0, julianDay = 0;
  std::vector<double> totals;  // NaN where the field held asterisks
};

struct SiteMap {
  std::string jobTitle, runTitle;  // without trailing blanks
  std::string unit;                // "ppm" or "ug/m3"
  bool backgroundIncluded = false;
  int startYear = 0, startMonth = 0, startDay = 0;
  int endMonth = 0, endDay = 0;
  std::vector<MapLink> links;
  std::vector<MapReceptor> receptors;
  std::vector<SeriesHour> hours;
  std::vector<bool> calm;  // each hour of the run period, from the met data file
  int highestReceptor = -1;  // index into receptors, -1 when there is none
  ShownStatistic shown;
  bool receptorLinks = false;  // each receptor links to "#r<number>" (the page of every receptor's hours)
  WindRoseHours winds;        // the run period's met hours
};

// A fault that keeps the picture from being drawn: the message says which
// file and what is wrong.
struct MapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
