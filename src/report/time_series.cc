/*
 * Writes the hourly totals as comma-separated text, one column per receptor. The heading comes
 * first, then a line for each hour; both walk the receptors from 1 to receptorCount, so a total
 * stands under its receptor's name. Five columns go to the date, hour and Julian day, which is why
 * the coordinate lines start with four empty fields.
 */
#include "report/time_series.h"

#include "core/calendar.h"
#include "core/run_state.h"
#include "format/layout_writer.h"

std::string csvNameField(const std::string& name) {
  // For a name of blanks only, find_last_not_of gives npos; adding 1 wraps it to 0 and the field
  // comes out empty.
  const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
  if (trimmed.find_first_of(",\"") == std::string::npos) return trimmed;
  std::string quoted = "\"";
  for (char c : trimmed) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

namespace {

// One heading line: its name in the fifth column, then a field per receptor.
template <typename Field>
void writeReceptorLine(RunState& state, const char* head, const char* fieldLayout, Field field) {
  OutputFile& out = state.files.csvFile;
  // The $ in the layouts keeps the line open for the next field; the closing layout has none and
  // ends it.
  writeLayout(out, head);
  for (int r = 1; r <= state.receptorCount; ++r) writeLayout(out, fieldLayout, {field(r)});
  writeLayout(out, "(1X)");
}

}  // namespace

void writeTimeSeriesHeading(RunState& state) {
  OutputFile& out = state.files.csvFile;
  const auto& rec = state.receptors;
  writeFreeLine(out, {"Time Series Output"});
  if (state.pollutant == Pollutant::CO)
    writeFreeLine(out, {"1-Hour Average Concentration Values (ppm)"});
  else
    writeFreeLine(out, {"1-Hour Average Concentration Values (ug/m3)"});
  writeReceptorLine(state, "(',,,,X:',$)", "(',',F10.2,$)", [&](int r) { return rec[r].X; });
  writeReceptorLine(state, "(',,,,Y:',$)", "(',',F10.2,$)", [&](int r) { return rec[r].Y; });
  writeReceptorLine(state, "(',,,,Z:',$)", "(',',F10.2,$)", [&](int r) { return rec[r].Z; });
  writeReceptorLine(state, "(',,,,INDEX:',$)", "(',',I8,$)", [](int r) { return r; });
  writeReceptorLine(state, "('YYYY,MM,DD,HH,JDY',$)", "(',',A,$)",
                    [&](int r) { return csvNameField(rec[r].name); });
}

void writeTimeSeriesHour(RunState& state) {
  OutputFile& out = state.files.csvFile;
  const MonthDay date = monthAndDay(state.startYear4, state.loop.currentDay);
  writeLayout(out, "(I4,3(',',I2),',',I4,$)",
              {state.startYear4, date.month, date.day, state.loop.currentHour, state.loop.currentDay});
  // totalHour has to run first for this hour. A calm hour prints 0.00 for every receptor.
  for (int r = 1; r <= state.receptorCount; ++r)
    writeLayout(out, "(',',F8.2,$)", {state.stats.averaging.hourTotal[r]});
  writeLayout(out, "(1X)");
}
