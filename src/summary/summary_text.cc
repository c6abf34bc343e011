/*
 * Writes a run summary as JSON or CSV text, and tells from a file name which of the two is wanted.
 * Both writers build the whole document in a string stream, passing texts through the quoting
 * helper of their format and computed values through floatText. Positions and shares have fixed
 * decimals instead. Rows and receptors keep the order they have in the summary.
 */
#include "summary/summary_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "format/decimal_number.h"

namespace {

// JSON has no way to write an infinity or a NaN, so both become null.
std::string jsonNumber(double value) { return std::isfinite(value) ? floatText(value) : "null"; }

// null says the value is not broken down by link; an empty list says it is, but no link is held.
std::string jsonLinks(const SummaryRow& row) {
  if (!row.brokenDown) return "null";
  std::string out = "[";
  for (size_t i = 0; i < row.links.size(); ++i) {
    const SummaryLink& l = row.links[i];
    // The std::string is needed because two plain character pointers cannot be added.
    out += (i ? ", " : "") + std::string("{\"link\": ") + std::to_string(l.link) +
           ", \"contribution\": " + jsonNumber(l.contribution) + ", \"printed\": " + jsonString(l.printed) +
           ", \"share\": " + fixedPointText(l.share, 1) + "}";
  }
  return out + "]";
}

void writeJsonRow(std::ostream& out, const SummaryRow& row) {
  out << "    {\"receptor\": " << row.receptor << ", \"statistic\": " << jsonString(row.statistic)
      << ", \"value\": " << jsonNumber(row.value) << ", \"printed\": " << jsonString(row.printed)
      << ", \"julianDay\": " << row.julianDay << ", \"date\": " << (row.date.empty() ? "null" : jsonString(row.date))
      << ", \"hour\": " << row.hour
      << ", \"calmHours\": " << (row.calmHours ? std::to_string(*row.calmHours) : std::string("null"))
      << ", \"links\": " << jsonLinks(row) << "}";
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  // Inside a quoted field a quote is written twice: a"b becomes "a""b".
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string floatText(double value) {
  std::string text;
  // Tries one digit more each time until the text reads back as the same float. Nine significant
  // digits are enough for any finite float, so the loop needs no more. The comparison is in single
  // precision: 0.1f held as a double is 0.10000000149..., yet one digit, 0.1, already matches.
  for (int digits = 1; digits <= 9; ++digits) {
    text = significantText(value, digits);
    double read = 0;
    leadingNumber(text, read);
    if (static_cast<float>(read) == static_cast<float>(value)) break;
  }
  return text;
}

std::string summaryJson(const RunSummary& s) {
  std::ostringstream out;
  out << "{\n  \"schema\": " << s.schema << ",\n  \"program\": " << jsonString(s.program)
      << ",\n  \"jobTitle\": " << jsonString(s.jobTitle) << ",\n  \"runTitle\": " << jsonString(s.runTitle)
      << ",\n  \"pollutant\": " << jsonString(s.pollutant) << ",\n  \"unit\": " << jsonString(s.unit)
      << ",\n  \"backgroundIncluded\": " << (s.backgroundIncluded ? "true" : "false")
      << ",\n  \"runPeriod\": {\"year\": " << s.year << ", \"startJulianDay\": " << s.startJulian
      << ", \"endJulianDay\": " << s.endJulian << ", \"start\": " << jsonString(s.startDate)
      << ", \"end\": " << jsonString(s.endDate) << "},\n  \"hours\": " << s.hours
      << ",\n  \"calmHours\": " << s.calmHours << ",\n  \"metSha256\": " << jsonString(s.metChecksum)
      << ",\n  \"coordinateUnit\": " << jsonString(s.coordinateUnit) << ",\n  \"receptors\": [\n";
  for (size_t i = 0; i < s.receptors.size(); ++i) {
    const SummaryReceptor& r = s.receptors[i];
    // JSON allows no comma after the last element, so the line end depends on whether another
    // receptor follows.
    out << "    {\"receptor\": " << r.number << ", \"name\": " << jsonString(r.name)
        << ", \"x\": " << fixedPointText(r.x, 2) << ", \"y\": " << fixedPointText(r.y, 2) << "}"
        << (i + 1 < s.receptors.size() ? ",\n" : "\n");
  }
  out << "  ],\n  \"statistics\": [\n";
  for (size_t i = 0; i < s.rows.size(); ++i) {
    writeJsonRow(out, s.rows[i]);
    out << (i + 1 < s.rows.size() ? ",\n" : "\n");
  }
  out << "  ]\n}\n";
  return out.str();
}

std::string summaryCsv(const RunSummary& s) {
  std::ostringstream out;
  out << "receptor,name,x,y,statistic,value,printed,julian_day,date,hour,calm_hours";
  for (int i = 1; i <= 3; ++i) out << ",link_" << i << ",contribution_" << i << ",share_" << i;
  out << "\n";
  for (const SummaryRow& row : s.rows) {
    // Receptor numbers count from 1 and serve as the place in the list, so row.receptor must lie
    // between 1 and the number of receptors.
    const SummaryReceptor& r = s.receptors[row.receptor - 1];
    out << row.receptor << "," << csvField(r.name) << "," << fixedPointText(r.x, 2) << "," << fixedPointText(r.y, 2)
        << "," << row.statistic << "," << floatText(row.value) << "," << csvField(row.printed) << "," << row.julianDay
        << "," << row.date << "," << row.hour << "," << (row.calmHours ? std::to_string(*row.calmHours) : "");
    // Three link groups are written whatever the row holds, so that each line has the header's 20
    // fields: 11 and three times 3. An absent link leaves three empty fields.
    for (size_t i = 0; i < 3; ++i) {
      if (i < row.links.size())
        out << "," << row.links[i].link << "," << floatText(row.links[i].contribution) << ","
            << fixedPointText(row.links[i].share, 1);
      else
        out << ",,,";
    }
    out << "\n";
  }
  return out.str();
}

SummaryFormat summaryFormatOf(const std::string& name) {
  auto endsWith = [&](const std::string& ending) {
    // The name must be longer than the ending, so ".json" alone is Unknown. Case counts too:
    // "run.JSON" is Unknown.
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (endsWith(".json")) return SummaryFormat::Json;
  if (endsWith(".csv")) return SummaryFormat::Csv;
  return SummaryFormat::Unknown;
}
