/*
 * Reads a run summary back from its JSON, either from given text or from the one summary found in
 * a run's folder. The text is parsed into a tree, and the fields are then copied out by name
 * through a small checking wrapper. What doesn't fit is thrown as a SummaryError that names the
 * file or folder.
 */
#include "summary/summary_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "summary/json_value.h"

namespace fs = std::filesystem;

namespace {

// Looks up the members of one JSON object and puts the file and the place in front of each
// complaint. It keeps a reference to the object, so the parsed document must stay alive while it
// is in use.
class Fields {
 public:
  Fields(const JsonValue& object, std::string file, std::string where)
      : object_(object), file_(std::move(file)), where_(std::move(where)) {}

  const JsonValue& get(const std::string& name, JsonValue::Kind kind) const {
    const JsonValue* value = object_.member(name);
    if (!value || value->kind != kind) throw SummaryError(file_ + ": " + where_ + "\"" + name + "\" is missing or of the wrong kind");
    return *value;
  }
  // A member that is absent and one that is null both give a null pointer, so the row keeps its
  // default.
  const JsonValue* optional(const std::string& name) const {
    const JsonValue* value = object_.member(name);
    return value && value->kind != JsonValue::Kind::Null ? value : nullptr;
  }
  std::string text(const std::string& name) const { return get(name, JsonValue::Kind::String).text; }
  double number(const std::string& name) const { return get(name, JsonValue::Kind::Number).number; }
  int integer(const std::string& name) const { return static_cast<int>(number(name)); }

 private:
  const JsonValue& object_;
  std::string file_, where_;
};

SummaryRow readRow(const JsonValue& item, const std::string& file, size_t index) {
  // The index counts from 0 and the message from 1: index 2 is reported as entry 3.
  const Fields f(item, file, "statistics entry " + std::to_string(index + 1) + ": ");
  SummaryRow row;
  row.receptor = f.integer("receptor");
  row.statistic = f.text("statistic");
  row.value = f.number("value");
  row.printed = f.text("printed");
  row.julianDay = f.integer("julianDay");
  row.hour = f.integer("hour");
  if (const JsonValue* date = f.optional("date")) row.date = date->text;
  if (const JsonValue* calm = f.optional("calmHours")) row.calmHours = static_cast<int>(calm->number);
  if (const JsonValue* links = f.optional("links")) {
    // The presence of the list marks the row as broken down, even when the list is empty because
    // no link added anything.
    row.brokenDown = true;
    for (const JsonValue& l : links->items) {
      const Fields lf(l, file, "statistics entry " + std::to_string(index + 1) + ", links: ");
      row.links.push_back({lf.integer("link"), lf.number("contribution"), lf.text("printed"), lf.number("share")});
    }
  }
  return row;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on the output stream, not on this one, so it comes back as an
  // empty string and not as an error.
  if (!in) throw SummaryError("cannot read " + path.string());
  return text.str();
}

}  // namespace

RunSummary readSummaryJson(const std::string& text, const std::string& file) {
  JsonValue document;
  try {
    document = parseJson(text);
  } catch (const JsonError& error) {
    // The parser knows only the line of the fault, so the file name is added here.
    throw SummaryError(file + ": not a summary (" + error.what() + ")");
  }
  const Fields f(document, file, "");
  RunSummary s;
  s.schema = f.integer("schema");
  // Checked before the other fields, so that a summary of another schema is reported as such and
  // not as one with a missing field.
  if (s.schema != RunSummary::kSchemaVersion)
    throw SummaryError(file + ": summary schema " + std::to_string(s.schema) + ", this program reads schema " +
                       std::to_string(RunSummary::kSchemaVersion));
  s.program = f.text("program");
  s.jobTitle = f.text("jobTitle");
  s.runTitle = f.text("runTitle");
  s.pollutant = f.text("pollutant");
  s.unit = f.text("unit");
  s.backgroundIncluded = f.get("backgroundIncluded", JsonValue::Kind::Boolean).boolean;
  const Fields period(f.get("runPeriod", JsonValue::Kind::Object), file, "runPeriod: ");
  s.year = period.integer("year");
  s.startJulian = period.integer("startJulianDay");
  s.endJulian = period.integer("endJulianDay");
  s.startDate = period.text("start");
  s.endDate = period.text("end");
  s.hours = f.integer("hours");
  s.calmHours = f.integer("calmHours");
  s.metChecksum = f.text("metSha256");
  s.coordinateUnit = f.text("coordinateUnit");
  for (const JsonValue& item : f.get("receptors", JsonValue::Kind::Array).items) {
    const Fields r(item, file, "receptors: ");
    s.receptors.push_back({r.integer("receptor"), r.text("name"), r.number("x"), r.number("y")});
  }
  const auto& rows = f.get("statistics", JsonValue::Kind::Array).items;
  for (size_t i = 0; i < rows.size(); ++i) {
    s.rows.push_back(readRow(rows[i], file, i));
    const int r = s.rows.back().receptor;
    // The receptors must be read before the rows, since this check uses their count: with 3
    // receptors, a row may name 1 to 3. It relies on the list being numbered from 1 without gaps.
    if (r < 1 || r > static_cast<int>(s.receptors.size()))
      throw SummaryError(file + ": statistics entry " + std::to_string(i + 1) + " names receptor " +
                         std::to_string(r) + ", which is not in its receptor list");
  }
  return s;
}

RunSummary readRunFolderSummary(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw SummaryError(folder.string() + " is not a folder");
  std::vector<fs::path> candidates;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".json" && entry.is_regular_file(error)) candidates.push_back(entry.path());
  // A folder is listed in no fixed order; sorting makes the two names in the message below the
  // same each time.
  std::sort(candidates.begin(), candidates.end());
  std::vector<fs::path> summaries;
  std::string text;
  for (const fs::path& path : candidates) {
    // The raw text is searched before any parsing, so unrelated JSON files in the folder are
    // passed over, even malformed ones.
    std::string candidate = readFile(path);
    // A summary holds a schema version and its statistics (a comparison's
    // JSON holds values instead).
    if (candidate.find("\"schema\"") == std::string::npos || candidate.find("\"statistics\"") == std::string::npos)
      continue;
    summaries.push_back(path);
    text = std::move(candidate);
  }
  if (summaries.empty())
    throw SummaryError(folder.string() + " holds no run summary: run tarnwick there with --summary FILE.json");
  if (summaries.size() > 1)
    throw SummaryError(folder.string() + " holds more than one run summary (" + summaries[0].filename().string() +
                       ", " + summaries[1].filename().string() + ")");
  // Exactly one summary was found, so text holds the contents of that file and it needn't be read
  // again.
  return readSummaryJson(text, summaries[0].string());
}
