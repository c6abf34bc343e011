#pragma once

#include <optional>
#include <string>
#include <vector>

#include "deck/deck.h"
#include "deck/site_file.h"
#include "deck/traffic_table.h"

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

// Projects the site, cuts the roads into links, checks what the model would
// refuse and fills every hour. Warnings (receptors inside a road) are added
// to the list; faults throw DeckError.
Deck buildDeck(const DeckInputs& inputs, std::vector<std::string>& warnings);
