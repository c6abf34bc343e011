#pragma once

#include <optional>
#include <string>
#include <vector>

// What the observations do not say: the stations and years of the file's
// header, the site for the sun, the mixing heights when no column gives
// them, and how long a gap may be filled.
struct MetSettings {
  std::optional<long> surfaceStation, surfaceYear, upperAirStation, upperAirYear;
  std::optional<double> latitude, longitude, utcOffset;  // degrees north, degrees east, hours
  std::vector<double> ruralMixing, urbanMixing;          // none, one for every hour, or 24 by hour ending
  int fillGaps = 0;
};

// Reads a settings file of `key = value` lines (blank lines and lines
// starting with # are left aside). The keys are those of the command line's
// settings with - written _: surface_station, surface_year,
// upper_air_station, upper_air_year, lat, lon, utc_offset,
// mixing_height_rural_m, mixing_height_urban_m, fill_gaps.
void readSettingsFile(const std::string& text, const std::string& fileName, MetSettings& settings);

// Sets one setting by its key; `place` begins any message (the settings
// file's name and line, or the option). Returns false for an unknown key.
bool applySetting(const std::string& key, const std::string& value, const std::string& place, MetSettings& settings);
