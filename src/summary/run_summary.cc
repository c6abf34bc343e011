#include "summary/run_summary.h"

#include <algorithm>
#include <cstdio>

#include "core/calendar.h"
#include "core/run_state.h"
#include "format/decimal_number.h"
#include "format/layout_writer.h"
#include "report/input_echo.h"
#include "report/output_section.h"
#include "stats/averaging_period_codes.h"
#include "stats/link_contributions.h"
#include "summary/file_checksum.h"

namespace {

// A value as one item of a report layout prints it, without its blanks.
std::string printedAs(const char* item, double value) {
  std::string text = formatLayout(item, {value});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The number a layout item prints; the value itself when it does not fit.
double printedNumber(const char* item, double value) {
  const std::string text = printedAs(item, value);
  if (text.find('*') != std::string::npos) return value;
  double number = 0;
  leadingNumber(text, number);
  return number;
}

std::string isoDate(int year, int julianDay) {
  const MonthDay date = monthAndDay(year, julianDay);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, date.month, date.day);
  return text;
}

// The year a Julian day of the run falls in: a run period that runs past the
// end of its year (the report numbers its days on) goes into the next.
std::string runDate(const RunState& state, int julianDay) {
  const int length = isLeapYear(state.startYear4) ? 366 : 365;
  if (julianDay > length) return isoDate(state.startYear4 + 1, julianDay - length);
  return isoDate(state.startYear4, julianDay);
}

void setWhen(const RunState& state, SummaryRow& row, int stamp) {
  const StampDayHour when = dayAndHourOf(stamp);
  row.julianDay = when.day;
  row.hour = when.hour;
  if (stamp > 0) row.date = runDate(state, when.day);
}

// The three links that add most to target k of table t, highest first (the
// lower link number first among equals); links that add nothing are left out.
std::vector<SummaryLink> topLinks(const RunState& state, int k, int r, int t) {
  const LinkContributions& c = state.stats.contributions;
  const float total = c.linkTotal[k][r][t];
  std::vector<SummaryLink> links;
  for (int l = 1; l <= state.linkCount; ++l) {
    const float value = c.linkContribution[LinkContributions::index(k, r, t, l)];
    if (value > 0) links.push_back({l, value, printedAs("(F6.2)", value), total > 0 ? 100.0 * value / total : 0});
  }
  std::stable_sort(links.begin(), links.end(),
                   [](const SummaryLink& a, const SummaryLink& b) { return a.contribution > b.contribution; });
  if (links.size() > 3) links.resize(3);
  return links;
}

std::string rankName(AveragingPeriod period, int k) {
  switch (period) {
    case AveragingPeriod::EightHour: return "8h-" + std::to_string(k);
    case AveragingPeriod::OneHour: return "1h-" + std::to_string(k);
    case AveragingPeriod::TwentyFourHour: return "24h-" + std::to_string(k);
    case AveragingPeriod::RunPeriod: break;
  }
  return "period";
}

// The rows of one averaging period's table, as the output section prints it:
// five ranks, two for the 8-hour period, one for the run period.
void addPeriodRows(const RunState& state, AveragingPeriod period, int r, std::vector<SummaryRow>& rows) {
  const int t = sumSlot(period);
  const int ranks = period == AveragingPeriod::EightHour ? 2 : period == AveragingPeriod::RunPeriod ? 1 : 5;
  for (int k = 1; k <= ranks; ++k) {
    const RankedEntry& entry = state.stats.fiveHighest[t].entry[r][k];
    SummaryRow row;
    row.receptor = r;
    row.statistic = rankName(period, k);
    row.value = entry.value;
    row.printed = printedAs("(F7.2)", entry.value);
    setWhen(state, row, entry.endStamp);
    row.calmHours = entry.calmHours;
    row.brokenDown = state.linkContributionOption == 1 && k <= targetCount(state, period);
    if (row.brokenDown) row.links = topLinks(state, k, r, t);
    rows.push_back(row);
  }
}

// The highest hourly total, as the hourly results pages print it.
SummaryRow hourlyMaximumRow(const RunState& state, int r) {
  const HourlyMaximum& m = state.stats.averaging.hourlyMaximum[r];
  SummaryRow row;
  row.receptor = r;
  row.statistic = "max-hour";
  row.value = m.total;
  row.printed = printedAs("(F7.1)", m.total);
  row.julianDay = m.julianDay;
  row.hour = m.hour;
  if (m.hour > 0) row.date = runDate(state, m.julianDay);
  return row;
}

}  // namespace

RunSummary summariseRun(const RunState& state, const std::string& program) {
  RunSummary s;
  s.program = program;
  s.jobTitle = state.jobTitle;
  s.runTitle = state.runTitle;
  for (std::string* title : {&s.jobTitle, &s.runTitle}) title->erase(title->find_last_not_of(' ') + 1);
  const bool co = state.pollutant == Pollutant::CO;
  s.pollutant = co ? "CO" : "PM";
  s.unit = co ? "ppm" : "ug/m3";
  s.coordinateUnit = state.feetFlag == 1 ? "ft" : "m";
  s.backgroundIncluded = state.backgroundFlag == 1;
  s.year = state.startYear4;
  s.startJulian = state.startJulian;
  s.endJulian = state.endJulian;
  s.startDate = runDate(state, state.startJulian);
  s.endDate = runDate(state, state.endJulian);
  s.hours = std::max(0, runHours(state));  // a run period that ends before it starts has no hour
  s.calmHours = state.stats.calm.calmHours;
  s.metChecksum = sha256OfFile(state.files.name(FileRole::MetData)).value_or("");
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& rec = state.receptors[r];
    std::string name = rec.name;
    name.erase(name.find_last_not_of(' ') + 1);
    s.receptors.push_back({r, name, printedNumber("(F10.2)", shownLength(state, rec.X)),
                           printedNumber("(F11.2)", shownLength(state, rec.Y))});
    s.rows.push_back(hourlyMaximumRow(state, r));
    for (AveragingPeriod period : runPeriods(state)) addPeriodRows(state, period, r, s.rows);
  }
  return s;
}
