#pragma once

// Plays hours through the statistics in the order the hour loop calls them,
// so that tests can state a run as a few hourly link values.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "stats/averaging_periods.h"
#include "stats/calm_durations.h"
#include "stats/link_contributions.h"
#include "stats/rankings.h"
#include "test_run.h"
#include "test_text.h"

// One hour's input: the calm flag, the background and link values by receptor and link.
struct PlayedHour {
  bool calm = false;
  float BKG = 0;
  std::vector<std::vector<float>> values;  // [receptor - 1][link - 1]
};

using HourSource = std::function<PlayedHour(int day, int hour)>;

inline void playHour(RunState& s, int day, int hour, const PlayedHour& in) {
  LoopState& loop = s.loop;
  loop.currentDay = day;
  loop.currentHour = hour;
  loop.hoursProcessed += 1;
  loop.hourStamp = 24 * (day - 1) + hour;
  s.met.calm = in.calm;
  s.BKG = in.BKG;
  noteCalmHour(s, in.calm);
  if (loop.passNumber == 2 && !hourNeeded(s, loop.hourStamp)) return;
  for (int r = 1; r <= s.receptorCount; ++r)
    for (int l = 1; l <= s.linkCount; ++l) s.concentrationAt(l, r) = in.values.at(r - 1).at(l - 1);
  for (int l = 1; l <= s.linkCount; ++l) finishLinkRow(s, l);
  totalHour(s);
  addHourContributions(s);
  if (loop.passNumber == 1) updateAveragingPeriods(s);
}

// Both passes over the run period, with the end-of-pass work in between.
inline void playRun(RunState& s, const HourSource& source) {
  for (s.loop.passNumber = 1; s.loop.passNumber <= s.linkContributionOption + 1; ++s.loop.passNumber) {
    for (int day = s.startJulian; day <= s.endJulian; ++day)
      for (int hour = 1; hour <= 24; ++hour) playHour(s, day, hour, source(day, hour));
    if (s.loop.passNumber > 1) continue;
    if (s.pollutant == Pollutant::PM) finishMainPass(s);
    if (s.pollutant == Pollutant::CO) selectNonOverlappingEightHour(s);
    recordWindows(s);
  }
}

inline void configure(RunState& s, Pollutant pollutant, int receptors, int links, int startJulian, int endJulian) {
  s.pollutant = pollutant;
  s.receptorCount = receptors;
  s.linkCount = links;
  s.startJulian = startJulian;
  s.endJulian = endJulian;
  s.loop.passNumber = 1;
}

// Feeds the calm counter hours from (day, hour) on, calm where the pattern
// has 'c'.
inline void feedHours(RunState& s, int day, int hour, const std::string& pattern) {
  for (char flag : pattern) {
    s.loop.currentDay = day;
    s.loop.currentHour = hour;
    noteCalmHour(s, flag == 'c');
    if (++hour > 24) {
      hour = 1;
      ++day;
    }
  }
}
