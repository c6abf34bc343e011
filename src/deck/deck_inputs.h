#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "deck/run_settings.h"
#include "deck/site_file.h"
#include "deck/traffic_table.h"

// Everything a deck is built from: the site file, the run settings, the met
// file's stations and the optional hourly tables.
struct DeckInputs {
  SiteFile site;
  std::string crs;  // --crs; overrides the site file's own
  RunSettings settings;
  std::array<int, 4> stations{};
  std::optional<TrafficTable> traffic;
  std::optional<TrafficTable> signals;
};

inline const std::vector<std::string> kTrafficColumns = {"vph", "ef", "factor"};
inline const std::vector<std::string> kSignalColumns = {"cycle",   "red",             "lost_time",   "approach_vph",
                                                        "idle_ef", "saturation_flow", "signal_type", "arrival_rate"};
