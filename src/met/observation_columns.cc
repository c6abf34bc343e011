/*
 * Matches the names in the header line to quantities and records how each column's numbers convert
 * to the file's units. A name is looked up among the exact names first, then among the beginnings
 * that call for a unit, and is otherwise set aside. The needed quantities are checked after all
 * the cells are read, so the order of the columns does not matter. Later reading of a line relies
 * on the column numbers, scales and offsets stored here.
 */
#include "met/observation_columns.h"

#include "met/error_place.h"

namespace {

// Several names may share one quantity and differ only in scale, offset and unit. The match is
// exact, capitals included.
struct KnownName {
  const char* name;
  Quantity quantity;
  double scale, offset;
  const char* unit;
};

constexpr double kKnot = 0.514444;     // m/s
constexpr double kMile = 0.44704;      // m/s per mile an hour
constexpr double kFootPerMetre = 1.0 / 0.3048;

// A cell converts as cell x scale + offset. 50 degrees F gives 50 x 5/9 + 255.372 = 283.15 K, 10
// kt gives 5.14444 m/s, and a ceiling of 1000 m gives about 3280.84 ft. Where scale is 1 and
// offset 0, the cell is already in the file's unit.
const KnownName kNames[] = {
    {"time", Quantity::Time, 1, 0, ""},
    {"date", Quantity::Date, 1, 0, ""},
    {"hour", Quantity::Hour, 1, 0, ""},
    {"wind_from_deg", Quantity::WindFrom, 1, 0, "degrees"},
    {"wind_toward_deg", Quantity::WindToward, 1, 0, "degrees"},
    {"wind_speed_ms", Quantity::WindSpeed, 1, 0, "m/s"},
    {"wind_speed_kt", Quantity::WindSpeed, kKnot, 0, "kt"},
    {"wind_speed_mph", Quantity::WindSpeed, kMile, 0, "mph"},
    {"temperature_c", Quantity::Temperature, 1, 273.15, "degrees C"},
    {"temperature_k", Quantity::Temperature, 1, 0, "K"},
    {"temperature_f", Quantity::Temperature, 5.0 / 9.0, 273.15 - 32.0 * 5.0 / 9.0, "degrees F"},
    {"stability", Quantity::Stability, 1, 0, ""},
    {"cloud_tenths", Quantity::CloudTenths, 1, 0, "tenths"},
    {"cloud_oktas", Quantity::CloudOktas, 1, 0, "oktas"},
    {"ceiling_ft", Quantity::Ceiling, 1, 0, "ft"},
    {"ceiling_m", Quantity::Ceiling, kFootPerMetre, 0, "m"},
    {"mixing_height_rural_m", Quantity::MixingRural, 1, 0, "m"},
    {"mixing_height_urban_m", Quantity::MixingUrban, 1, 0, "m"},
};

// Beginnings of names that carry a quantity whose unit must be named, with
// the names that may be written instead.
struct UnitStem {
  const char* stem;
  const char* names;
};
// The first stem that fits decides the message, so mixing_height has to follow the two longer
// stems that begin with it. Stems are short on purpose of matching: temp catches both temp_c and
// temperature.
const UnitStem kStems[] = {
    {"wind_speed", "wind_speed_ms, wind_speed_kt or wind_speed_mph"},
    {"wind_dir", "wind_from_deg or wind_toward_deg"},
    {"wind_from", "wind_from_deg"},
    {"wind_toward", "wind_toward_deg"},
    {"temp", "temperature_c, temperature_k or temperature_f"},
    {"cloud", "cloud_tenths or cloud_oktas"},
    {"ceiling", "ceiling_ft or ceiling_m"},
    {"mixing_height_rural", "mixing_height_rural_m"},
    {"mixing_height_urban", "mixing_height_urban_m"},
    {"mixing_height", "mixing_height_rural_m and mixing_height_urban_m"},
};

// Indexed by the value of Quantity, so the order must follow the enum. The two wind directions
// share a name, as do the two cloud covers.
const char* kQuantityNames[kQuantities] = {
    "the time",        "the date",           "the hour",          "the wind direction",
    "the wind direction", "the wind speed",  "the temperature",   "the stability class",
    "the cloud cover", "the cloud cover",    "the ceiling",       "the rural mixing height",
    "the urban mixing height"};

// Quantities that stand for one another: one of each pair only.
int slot(Quantity q) {
  switch (q) {
    case Quantity::WindToward: return static_cast<int>(Quantity::WindFrom);
    case Quantity::CloudOktas: return static_cast<int>(Quantity::CloudTenths);
    default: return static_cast<int>(q);
  }
}

}  // namespace

ObservationHeader readObservationHeader(const std::vector<std::string>& cells, const std::string& place) {
  ObservationHeader header;
  header.cells = static_cast<int>(cells.size());
  // Points into header.columns, whose elements stay put while this function runs. It is indexed by
  // slot, whereas the columns are indexed by the quantity itself, so wind_toward_deg is stored as
  // WindToward but blocks a later wind_from_deg.
  std::array<const ObservationColumn*, kQuantities> given{};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const std::string& name = cells[c];
    const std::string where = columnPlace(place, static_cast<int>(c + 1), name);
    const KnownName* known = nullptr;
    for (const KnownName& k : kNames)
      if (name == k.name) known = &k;
    // Reached only by names without an exact match, so wind_speed_ms never meets the stem
    // wind_speed, while wind_speed alone is refused. A name such as humidity fits no stem and is
    // left aside.
    if (!known) {
      for (const UnitStem& s : kStems)
        if (name.rfind(s.stem, 0) == 0)
          throw MetError(where + "the unit of this column cannot be told: name it " + s.names);
      header.ignored.push_back(name);
      continue;
    }
    const int q = static_cast<int>(known->quantity);
    std::optional<ObservationColumn>& column = header.columns[q];
    if (given[slot(known->quantity)])
      throw MetError(where + kQuantityNames[q] + " is given already by column " +
                     std::to_string(given[slot(known->quantity)]->number) + " (" +
                     given[slot(known->quantity)]->name + ")");
    column = ObservationColumn{static_cast<int>(c + 1), name, known->quantity, known->scale, known->offset, known->unit};
    given[slot(known->quantity)] = &*column;
  }
  const auto missing = [&](const std::string& what) { throw MetError(place + ": no column gives " + what); };
  const bool hasTime = header[Quantity::Time].has_value();
  // Either one counts here, so that time beside a lone hour column is refused as given twice. The
  // next test asks for both date and hour when there is no time.
  const bool hasDate = header[Quantity::Date].has_value() || header[Quantity::Hour].has_value();
  if (hasTime && hasDate) throw MetError(place + ": the time is given twice: give time, or date and hour");
  if (!hasTime && !(header[Quantity::Date] && header[Quantity::Hour]))
    missing("the time (time, or date and hour)");
  if (!header[Quantity::WindFrom] && !header[Quantity::WindToward])
    missing("the wind direction (wind_from_deg or wind_toward_deg)");
  if (!header[Quantity::WindSpeed]) missing("the wind speed (wind_speed_ms, wind_speed_kt or wind_speed_mph)");
  if (!header[Quantity::Temperature]) missing("the temperature (temperature_c, temperature_k or temperature_f)");
  return header;
}
