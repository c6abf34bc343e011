/*
 * Writes one comparison in three forms: a table for people, and CSV and JSON for programs. The
 * table takes the values of A and B as already printed texts and rounds the difference to two
 * decimals, while CSV and JSON format the numbers themselves and ask for nine significant digits
 * of the difference. All three follow the order of the comparison's values and sort nothing, so
 * the order promised in the table's heading must already be there.
 */
#include "compare/comparison_text.h"

#include <cstdio>
#include <sstream>

#include "format/decimal_number.h"
#include "summary/summary_text.h"

namespace {

std::string runLine(const char* label, const std::string& folder, const RunSummary& run) {
  return std::string("  ") + label + ": " + folder + "  (" + run.jobTitle + " / " + run.runTitle + ", " +
         run.startDate + " to " + run.endDate + ")\n";
}

std::string jsonRun(const std::string& folder, const RunSummary& run) {
  return "{\"folder\": " + jsonString(folder) + ", \"program\": " + jsonString(run.program) +
         ", \"jobTitle\": " + jsonString(run.jobTitle) + ", \"runTitle\": " + jsonString(run.runTitle) +
         ", \"start\": " + jsonString(run.startDate) + ", \"end\": " + jsonString(run.endDate) +
         ", \"metSha256\": " + jsonString(run.metChecksum) + "}";
}

}  // namespace

// Tests whether a percent is present, not its value: a change of 0 is still printed as a number,
// and n/a is kept for a value without a percent.
std::string percentText(const ComparedValue& value) {
  return value.percent ? signedFixedPointText(*value.percent, 1) + "%" : "n/a";
}

std::string comparisonTable(const Comparison& comparison, const ComparedRuns& runs) {
  std::ostringstream out;
  out << "B against A, " << comparison.pollutant << " in " << comparison.unit << ", the largest increase first\n"
      << runLine("A", runs.folderA, *runs.a) << runLine("B", runs.folderB, *runs.b) << "\n";
  char line[256];
  // The widths must match those of the row format below. A full line is 98 characters with its
  // newline; a name over 40 characters is not cut there but pushes the later columns to the right.
  std::snprintf(line, sizeof line, "%5s  %-40s  %-9s %9s %9s %9s %8s\n", "Rcptr", "Name", "Statistic", "A", "B",
                "B - A", "Change");
  out << line;
  for (const ComparedValue& v : comparison.values) {
    // The temporaries behind the c_str() calls live until the end of this statement, long enough
    // for snprintf to copy them.
    std::snprintf(line, sizeof line, "%5d  %-40s  %-9s %9s %9s %9s %8s\n", v.receptor, v.name.c_str(),
                  v.statistic.c_str(), v.aPrinted.c_str(), v.bPrinted.c_str(), fixedPointText(v.difference, 2).c_str(),
                  percentText(v).c_str());
    out << line;
  }
  return out.str();
}

std::string comparisonCsv(const Comparison& comparison) {
  std::ostringstream out;
  out << "receptor,name,statistic,a,b,difference,percent_change\n";
  // The percent column has three decimals and no % sign, and it can hold n/a, so a reader of the
  // file must accept text there.
  for (const ComparedValue& v : comparison.values)
    out << v.receptor << "," << csvField(v.name) << "," << v.statistic << "," << floatText(v.a) << "," << floatText(v.b)
        << "," << significantText(v.difference, 9) << "," << (v.percent ? fixedPointText(*v.percent, 3) : "n/a")
        << "\n";
  return out.str();
}

std::string comparisonJson(const Comparison& comparison, const ComparedRuns& runs) {
  std::ostringstream out;
  out << "{\n  \"schema\": 1,\n  \"a\": " << jsonRun(runs.folderA, *runs.a) << ",\n  \"b\": "
      << jsonRun(runs.folderB, *runs.b) << ",\n  \"pollutant\": " << jsonString(comparison.pollutant)
      << ",\n  \"unit\": " << jsonString(comparison.unit) << ",\n  \"warnings\": [";
  for (size_t i = 0; i < comparison.warnings.size(); ++i) out << (i ? ", " : "") << jsonString(comparison.warnings[i]);
  out << "],\n  \"values\": [\n";
  // A comma follows an entry unless it is the last: of three values, those at 0 and 1 get one. A
  // missing percent becomes null, because a bare n/a is not valid JSON.
  for (size_t i = 0; i < comparison.values.size(); ++i) {
    const ComparedValue& v = comparison.values[i];
    out << "    {\"receptor\": " << v.receptor << ", \"name\": " << jsonString(v.name)
        << ", \"statistic\": " << jsonString(v.statistic) << ", \"a\": " << floatText(v.a)
        << ", \"b\": " << floatText(v.b) << ", \"difference\": " << significantText(v.difference, 9)
        << ", \"percentChange\": " << (v.percent ? fixedPointText(*v.percent, 3) : "null") << "}"
        << (i + 1 < comparison.values.size() ? ",\n" : "\n");
  }
  out << "  ]\n}\n";
  return out.str();
}
