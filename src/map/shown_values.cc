/*
 * Decides which number each receptor shows, with its label and hour, by filling value, label and
 * when in the SiteMap. The three show functions are alternatives that write the same fields, and
 * the two that take a statistic also replace the description in site.shown. Receptors are numbered
 * from 1 in summaries and comparisons but indexed from 0 here. highestReceptors ranks by the shown
 * value, so it has to run after the show function.
 */
#include "map/shown_values.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "format/decimal_number.h"

namespace {

std::string hourOf(int hour, const std::string& date) { return "hour " + std::to_string(hour) + " of " + date; }

// Returns the title of a statistic the pollutant has; otherwise the error lists the valid names
// for the user.
std::string knownStatistic(const std::string& statistic, const std::string& pollutant) {
  const std::vector<std::string> names = statisticNames(pollutant);
  if (std::find(names.begin(), names.end(), statistic) != names.end()) return statisticTitle(statistic);
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  throw MapError("no statistic '" + statistic + "' in a " + pollutant + " run; its statistics are " + list);
}

}  // namespace

void showHighestHourlyTotals(SiteMap& site) {
  for (size_t r = 0; r < site.receptors.size(); ++r) {
    MapReceptor& rec = site.receptors[r];
    rec.value = rec.highest;
    // Exact comparison works because highest was copied from one of these totals; a total that is
    // not a number never matches.
    for (const SeriesHour& h : site.hours)
      if (h.totals[r] == rec.highest) {
        char date[16];
        std::snprintf(date, sizeof date, "%d/%d", h.month, h.day);
        rec.when = hourOf(h.hour, date);
        break;
      }
  }
}

void showStatistic(SiteMap& site, const RunSummary& summary, const std::string& statistic) {
  // Name and receptor count are checked before the site is touched.
  const std::string title = knownStatistic(statistic, summary.pollutant);
  if (summary.receptors.size() != site.receptors.size())
    throw MapError("the run's summary has " + std::to_string(summary.receptors.size()) +
                   " receptors, the main input file " + std::to_string(site.receptors.size()));
  for (size_t r = 0; r < site.receptors.size(); ++r) {
    MapReceptor& rec = site.receptors[r];
    const SummaryRow* row = summary.find(static_cast<int>(r + 1), statistic);
    if (!row) throw MapError("the run's summary has no " + statistic + " for receptor " + std::to_string(r + 1));
    rec.value = row->value;
    rec.label = row->printed;
    rec.when = row->date.empty() ? "" : hourOf(row->hour, row->date);
  }
  site.shown.name = statistic;
  site.shown.title = statistic + ": " + title;
  site.shown.fromSummary = true;
}

void showChange(SiteMap& site, const Comparison& comparison, const std::string& statistic) {
  const std::string title = knownStatistic(statistic, comparison.pollutant);
  // Cleared first because the comparison may hold no value for some receptor, which would
  // otherwise keep the run's own total under a title about changes.
  for (MapReceptor& rec : site.receptors) {
    rec.value = 0;
    rec.label.clear();
    rec.when.clear();
  }
  for (const ComparedValue& v : comparison.values) {
    if (v.statistic != statistic || v.receptor < 1 || v.receptor > static_cast<int>(site.receptors.size())) continue;
    MapReceptor& rec = site.receptors[v.receptor - 1];
    rec.value = v.difference;
    rec.label = signedFixedPointText(v.difference, 2);
    rec.when = "from " + v.aPrinted + " to " + v.bPrinted;
  }
  site.shown.name = statistic;
  site.shown.title = "Change B - A in " + statistic + ", " + title;
  site.shown.change = true;
  site.shown.fromSummary = true;
  // Makes drawSeriesChart return without drawing.
  site.highestReceptor = -1;  // the hourly series belongs to one run only
}

void setLimit(SiteMap& site, double limit) {
  site.shown.limited = true;
  site.shown.limit = limit;
}

std::vector<size_t> highestReceptors(const SiteMap& site, size_t count) {
  std::vector<size_t> order(site.receptors.size());
  std::iota(order.begin(), order.end(), 0);
  // Stability keeps the lower index first among equals: values 3, 5, 5 with a count of 2 give
  // indices 1 and 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return site.receptors[a].value > site.receptors[b].value; });
  if (order.size() > count) order.resize(count);
  return order;
}
