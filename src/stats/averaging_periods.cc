#include "stats/averaging_periods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "dispersion/lane_kernels.h"
#include "stats/averaging_period_codes.h"
#include "stats/link_contributions.h"
#include "stats/rankings.h"

namespace {

[[noreturn]] void stopOnNonFinite(RunState& state, const std::string& what, int receptor) {
  stopWithMessage(state.files, what + " IS NOT A FINITE NUMBER AT RECEPTOR " + std::to_string(receptor) +
                                   ", JULIAN DAY " + std::to_string(state.loop.currentDay) + ", HOUR " +
                                   std::to_string(state.loop.currentHour) + ".");
}

// A total that is not a finite number would drop silently out of every
// ranking; the run stops instead and says where it happened.
void stopOnNonFiniteTotal(RunState& state, int receptor, float total) {
  if (!std::isfinite(total)) stopOnNonFinite(state, "HOURLY TOTAL", receptor);
}

// Hours of totals near the largest single-precision value add up beyond
// it: the average would be printed as infinite. Stopped as a non-finite
// total is, before the sums are ranked.
void stopOnNonFiniteSums(RunState& state) {
  const AveragingState& avg = state.stats.averaging;
  for (int r = 1; r <= state.receptorCount; ++r) {
    if (!std::isfinite(avg.concentrationSum[r][1]) || !std::isfinite(avg.concentrationSum[r][2]))
      stopOnNonFinite(state, "AVERAGING PERIOD SUM", r);
  }
}

// "receptor 3 'Kerb'", as a warning names it.
std::string receptorLabel(const RunState& state, int r) {
  std::string name = state.receptors[r].name;
  name.erase(name.find_last_not_of(' ') + 1);
  return "receptor " + std::to_string(r) + " '" + name + "'";
}

// Hourly totals above these come from no road: 1000 ppm of CO is several
// times what a closed tunnel reaches, 10000 ug/m3 of PM a hundred times a
// bad hour at a kerb. Such a total is a receptor placed where the model's
// terms fail (below a source, at the edge of a mixing zone) or a slip in
// the traffic; said once per receptor, with its first hour and a count.
constexpr float kPlausibleCo = 1000.0f;   // ppm
constexpr float kPlausiblePm = 10000.0f;  // ug/m3

void warnOfImplausibleTotal(RunState& state, int r, float total) {
  const bool co = state.pollutant == Pollutant::CO;
  if (!(total > (co ? kPlausibleCo : kPlausiblePm))) return;
  const std::string kind = "implausible total at receptor " + std::to_string(r);
  if (state.files.voice.counted(kind)) return;
  char value[48];
  std::snprintf(value, sizeof value, total < 1e9f ? "%.1f %s" : "%.3e %s", total, co ? "ppm" : "ug/m3");
  state.files.voice.warn(kind, "", 0,
                         receptorLabel(state, r) + " has an hourly total of " + value +
                             " on Julian day " + std::to_string(state.loop.currentDay) + ", hour " +
                             std::to_string(state.loop.currentHour) + ", above the " +
                             (co ? "1000 ppm" : "10000 ug/m3") + " that no road gives: check the receptor's place");
}

// The from-direction of the wind, whole degrees in 0 to 359.
int fromDirection(float windDirection) {
  float from = windDirection + 180.0f;
  if (from >= 360.0f) from -= 360.0f;
  return static_cast<int>(from);
}

// A total below zero comes from the deposition term (a source below the
// ground, a receptor inside a fill): said once per receptor, with its first
// hour and a count. The main pass alone computes every hour once.
void warnOfNegativeTotal(RunState& state, int r, float total) {
  const std::string kind = "negative total at receptor " + std::to_string(r);
  if (state.files.voice.counted(kind)) return;
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", total);
  state.files.voice.warn(kind, "", 0,
                         receptorLabel(state, r) + " has a negative hourly total (" + value +
                             ") on Julian day " + std::to_string(state.loop.currentDay) +
                             ", hour " + std::to_string(state.loop.currentHour));
}

void noteHourlyMaximum(RunState& state, int r) {
  AveragingState& avg = state.stats.averaging;
  const float total = avg.hourTotal[r];
  HourlyMaximum& best = avg.hourlyMaximum[r];
  if (total > best.total) {
    best = HourlyMaximum{total, avg.hourBackground, avg.hourLinkSum[r], fromDirection(state.met.windDirection),
                         state.loop.currentDay, state.loop.currentHour};
  }
  if (total > avg.overallMaximum) {
    avg.overallMaximum = total;
    avg.overallMaximumReceptor = r;
  }
}

// F, here and below, is the hour's calm factor: 1 for an hour with wind, 0
// for a calm hour, whose values are multiplied away (and whose hour is not
// a valid one of an average).
void updateEightHourRing(RunState& state, float F) {
  AveragingState& avg = state.stats.averaging;
  const int h = state.loop.currentHour;
  avg.ringOutIndex += 1;
  if (avg.ringOutIndex > 24) avg.ringOutIndex = 1;
  const int k = avg.ringOutIndex;  // the hour leaving the window, eight hours before h

  const int valid = F > 0 ? 1 : 0;
  int& validHours = avg.validHours[AveragingPeriod::EightHour];
  float& backgroundSum = avg.backgroundSum[AveragingPeriod::EightHour];
  validHours += valid - avg.validRing[k];
  avg.validRing[h] = valid;
  backgroundSum = backgroundSum + avg.hourBackground - avg.backgroundRing[k];
  avg.backgroundRing[h] = avg.hourBackground;
  for (int r = 1; r <= state.receptorCount; ++r) {
    // Evaluated in double precision, stored in single precision.
    const double sum = static_cast<double>(avg.concentrationSum[r][1]) - avg.backgroundRing[k] + avg.hourTotal[r] -
                       avg.linkSumRing[r][k];
    avg.concentrationSum[r][1] = static_cast<float>(sum);
    avg.concentrationSum[r][2] = avg.hourTotal[r];
  }
  for (int r = 1; r <= state.receptorCount; ++r) avg.linkSumRing[r][h] = avg.hourLinkSum[r];
}

void updateCarbonMonoxide(RunState& state, float F) {
  AveragingState& avg = state.stats.averaging;
  updateEightHourRing(state, F);
  stopOnNonFiniteSums(state);
  rankEightHourCandidates(state);
  if (F > 0) {  // calm hours are never ranked as 1-hour values
    avg.backgroundSum[AveragingPeriod::OneHour] = (state.backgroundFlag == 1 ? 1.0f : 0.0f) * state.BKG;
    avg.validHours[AveragingPeriod::OneHour] = 1;
    rankFiveHighest(state, AveragingPeriod::OneHour);
  }
}

void updateParticulateMatter(RunState& state, float F) {
  AveragingState& avg = state.stats.averaging;
  const float B = avg.hourBackground;  // the hour's background as totalled (0 in a calm hour)
  const int valid = F > 0 ? 1 : 0;
  for (AveragingPeriod period : {AveragingPeriod::TwentyFourHour, AveragingPeriod::RunPeriod}) {
    avg.backgroundSum[period] += B;
    avg.validHours[period] += valid;
  }
  for (int r = 1; r <= state.receptorCount; ++r) {
    const float value = avg.hourLinkSum[r] + B;
    avg.concentrationSum[r][1] += value;
    avg.concentrationSum[r][2] += value;
  }
  stopOnNonFiniteSums(state);
  if (state.loop.currentHour != 24) return;
  // The 24-hour average is a block over the calendar day.
  rankFiveHighest(state, AveragingPeriod::TwentyFourHour);
  avg.validHours[AveragingPeriod::TwentyFourHour] = 0;
  avg.backgroundSum[AveragingPeriod::TwentyFourHour] = 0;
  for (int r = 1; r <= state.receptorCount; ++r) avg.concentrationSum[r][1] = 0;
}

// Rounded to 0.1 in single precision, a vector of cells at a time; a calm
// hour gives 0.
void roundLinkRow(RunState& state, int link) {
  const float F = state.met.calm ? 0.0f : 1.0f;  // calm factor
  chosenLaneKernels().roundTenths(&state.concentrationAt(link, 1), state.receptorCount, F);
}

}  // namespace

void finishLinkRow(RunState& state, int link) {
  roundLinkRow(state, link);
  addRunPeriodRow(state, link);
}

void totalHour(RunState& state) {
  AveragingState& avg = state.stats.averaging;
  const float F = state.met.calm ? 0.0f : 1.0f;  // calm factor: a calm hour totals 0
  const float I = state.backgroundFlag == 1 ? 1.0f : 0.0f;  // whether the background is included
  avg.hourBackground = F * I * state.BKG;
  // Each receptor's cells summed in link order; the table is taken a link's
  // row at a time, so that the receptors' sums advance side by side.
  std::array<float, kMaxReceptors + 1> linkSum{};
  for (int l = 1; l <= state.linkCount; ++l) {
    const float* row = &state.concentrationAt(l, 0);
    for (int r = 1; r <= state.receptorCount; ++r) linkSum[r] += row[r];
  }
  for (int r = 1; r <= state.receptorCount; ++r) {
    avg.hourLinkSum[r] = F * linkSum[r];
    avg.hourTotal[r] = avg.hourBackground + avg.hourLinkSum[r];
    stopOnNonFiniteTotal(state, r, avg.hourTotal[r]);
    if (avg.hourTotal[r] < 0 && state.loop.passNumber <= 1) warnOfNegativeTotal(state, r, avg.hourTotal[r]);
    if (state.loop.passNumber <= 1) warnOfImplausibleTotal(state, r, avg.hourTotal[r]);
  }
  for (int r = 1; r <= state.receptorCount; ++r) noteHourlyMaximum(state, r);
}

void updateAveragingPeriods(RunState& state) {
  const float F = state.met.calm ? 0.0f : 1.0f;  // calm factor
  if (state.pollutant == Pollutant::CO) updateCarbonMonoxide(state, F);
  if (state.pollutant == Pollutant::PM) updateParticulateMatter(state, F);
}

void finishMainPass(RunState& state) {
  rankFiveHighest(state, AveragingPeriod::RunPeriod);
  keepRunPeriodSums(state);
}
