#pragma once

#include <optional>
#include <string>
#include <vector>

// What a run's summary file holds: the run, its receptors, and one row per
// receptor and statistic with the value as the report prints it.

// A link among the three that add most to a value broken down by link.
struct SummaryLink {
  int link = 0;
  double contribution = 0;  // its average contribution, in the report's unit
  std::string printed;      // as the link contribution table prints it
  double share = 0;         // per cent of the value's link total
};

struct SummaryRow {
  int receptor = 0;
  std::string statistic;  // "max-hour", "8h-1", "1h-3", "24h-2", "period", ...
  double value = 0;       // the value as computed (single precision)
  std::string printed;    // as the report prints it, without its blanks
  // When the averaging period ended, as printed (an empty entry reads day 1,
  // hour 0 and has no date).
  int julianDay = 0, hour = 0;
  std::string date;  // YYYY-MM-DD, empty for an empty entry
  std::optional<int> calmHours;  // where the report counts them
  bool brokenDown = false;       // the run breaks this value down by link
  std::vector<SummaryLink> links;  // highest first, at most three
};

struct SummaryReceptor {
  int number = 0;
  std::string name;  // without trailing blanks
  double x = 0, y = 0;  // as the input echo prints them (two decimals)
};

struct RunSummary {
  static constexpr int kSchemaVersion = 1;
  int schema = kSchemaVersion;
  std::string program;  // "tarnwick 1.0.0"
  std::string jobTitle, runTitle;
  std::string pollutant;  // "CO" or "PM"
  std::string unit;       // "ppm" or "ug/m3"
  std::string coordinateUnit;  // "m" or "ft", of the receptor positions
  bool backgroundIncluded = false;
  int year = 0, startJulian = 0, endJulian = 0;
  std::string startDate, endDate;  // YYYY-MM-DD
  int hours = 0, calmHours = 0;    // hours of the run period, and the calm ones
  std::string metChecksum;         // SHA-256 of the met data file
  std::vector<SummaryReceptor> receptors;
  std::vector<SummaryRow> rows;  // receptor by receptor, statistics in a fixed order

  const SummaryRow* find(int receptor, const std::string& statistic) const {
    for (const SummaryRow& row : rows)
      if (row.receptor == receptor && row.statistic == statistic) return &row;
    return nullptr;
  }
};

// The statistics of a run of the pollutant ("CO" or "PM"), in row order.
std::vector<std::string> statisticNames(const std::string& pollutant);

// What a statistic is, in words: "highest 1-hour value", "second-highest
// non-overlapping 8-hour average", "run-period average" ...; empty for a name
// that is none of the summary's.
std::string statisticTitle(const std::string& statistic);
