/*
 * Goes through the hours once to gather the tallies, then prints the totals and the two tables
 * from them. The hours must not be empty, since the first and the last are read without a test.
 */
#include "met/met_summary.h"

#include "tables/met_tallies.h"

namespace {

// An hour at exactly 1.0 m/s is not calm. The comparison uses the speed as the met data file holds
// it, after rounding.
constexpr double kCalmBelow = 1.0;  // m/s: the engine's calm hours

}  // namespace

void writeMetSummary(std::ostream& out, const std::string& fileName, const std::array<long, 4>& header,
                     const MetHours& met) {
  MetTallies tallies;
  int turner = 0, filled = 0;
  for (const MetFileHour& h : met.hours) {
    tallies.add(h.stabilityClass, windFromDegrees(h.toward), h.speed < kCalmBelow);
    // A bool adds 0 or 1. An hour filled in is known by its line number 0, so real hours must
    // carry a line from 1 up.
    turner += h.turner;
    filled += h.line == 0;
  }
  out << "Wrote the met data file " << fileName << " (header " << header[0] << " " << header[1] << " " << header[2]
      << " " << header[3] << ").\n";
  out << "Hours:         " << tallies.hours << ", the first ending " << timeText(met.hours.front().time)
      << ", the last ending " << timeText(met.hours.back().time) << "\n";
  out << "Calm hours:    " << tallies.calmHours << " (wind speed below 1 m/s)\n";
  out << "Derived:       " << turner << " stability classes by Turner's method, " << tallies.hours - turner
      << " as given\n";
  if (filled > 0) out << "Filled in:     " << filled << " hours in " << met.gaps.size() << " gaps\n";
  if (!met.ignoredColumns.empty()) {
    out << "Left aside:    columns";
    for (const std::string& c : met.ignoredColumns) out << " " << c;
    out << "\n";
  }
  for (const std::string& line : stabilityClassLines(tallies)) out << line << "\n";
  for (const std::string& line : windTableLines(tallies)) out << line << "\n";
}
