#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// What a column of the observations holds. Every column that carries a
// quantity names its unit, so that no unit is guessed.
enum class Quantity {
  Time,           // time: the hour ending, ISO 8601 local standard time
  Date,           // date, with hour
  Hour,
  WindFrom,       // degrees, the direction the wind blows from
  WindToward,     // degrees, the direction the air moves toward
  WindSpeed,      // metres per second once converted
  Temperature,    // kelvin once converted
  Stability,      // A to G or 1 to 7
  CloudTenths,
  CloudOktas,
  Ceiling,        // feet once converted; "none" for no ceiling
  MixingRural,    // metres
  MixingUrban,
};
constexpr int kQuantities = 13;

// A column of the header that carries a quantity: its place (from 1), its
// name as written, and how to turn its numbers into the file's units.
struct ObservationColumn {
  int number = 0;
  std::string name;
  Quantity quantity = Quantity::Time;
  double scale = 1.0, offset = 0.0;  // file value = cell x scale + offset
  const char* unit = "";             // the unit the cell is written in, for messages
};

// The header's columns by quantity; names it does not know are left aside
// (`ignored`), so a station's other observations may stay in the file.
struct ObservationHeader {
  std::array<std::optional<ObservationColumn>, kQuantities> columns;
  std::vector<std::string> ignored;
  int cells = 0;

  const std::optional<ObservationColumn>& operator[](Quantity q) const { return columns[static_cast<int>(q)]; }
};

// Reads the header line's cells. A name that starts like a known quantity
// but does not name a known unit, a quantity given twice and a missing one
// are refused (MetError, naming the file, the line and the column). The
// time, wind and temperature are needed always; whether the stability,
// cloud, ceiling and mixing-height columns are needed is the caller's to
// decide from the settings.
ObservationHeader readObservationHeader(const std::vector<std::string>& cells, const std::string& place);
