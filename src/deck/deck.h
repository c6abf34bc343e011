#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/link_kind.h"
#include "core/signal_items.h"
#include "deck/local_grid.h"
#include "deck/run_settings.h"

using SignalData = SignalItems<double>;

struct LinkHourValues {
  double VPH = 0;  // free-flow links
  double EF = 0;
  SignalData signal;  // queue links
};

// One straight segment of a road, in metres of the local grid.
struct DeckLink {
  std::string name;
  LinkKind kind = LinkKind::FreeFlow;
  std::string TYPE;
  Position first, second;
  double H = 0;
  double W = 0;
  int lanes = 0;
  int feature = 0;
  std::string road;  // the feature's name
};

struct DeckReceptor {
  std::string name;
  Position at;
  double Z = 0;
  int feature = 0;
};

struct DeckHour {
  int hour = 1;
  double background = 0;
  std::vector<LinkHourValues> links;  // in link order
};

// A complete deck, ready to be written.
struct Deck {
  RunSettings settings;
  std::array<int, 4> stations{};
  int tier = 1;
  int patternCount = 1;
  std::vector<DeckLink> links;
  std::vector<DeckReceptor> receptors;
  std::vector<DeckHour> hours;  // tier 1: one hour; tier 2: 24 per pattern, pattern 1 first
  std::string siteFile;
  std::string sourceCrs, sourceCrsName, localGrid;
  GeoPoint origin;
};
