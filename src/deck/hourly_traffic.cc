/*
 * Fills the deck's tier, pattern count and hours from the road properties and the optional hourly
 * tables. fillHours indexes both tables by road, pattern and hour, then walks each pattern and
 * hour and works out one set of values per road, which all the road's links share. A table cell
 * goes before the road's property, and a few signal items have a default behind both. Faults are
 * gathered over all roads and thrown together at the end, so the hours are usable only if
 * fillHours returns.
 */
#include "deck/hourly_traffic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "deck/deck_error.h"
#include "deck/feature_properties.h"
#include "deck/site_file.h"

namespace {

using RowKey = std::tuple<std::string, int, int>;  // road, pattern, hour

// A table's rows by road, pattern and hour; every road it names has all
// hours of every pattern.
class HourIndex {
 public:
  // Keeps pointers to the table's rows, so the table must outlive the index and stay unchanged.
  HourIndex(const std::optional<TrafficTable>& table, const std::map<std::string, const RoadFeature*>& roads,
            int patternCount, bool queueRoadsOnly) {
    // The index stays empty, find then gives nullptr, and the road's properties supply the values.
    if (!table) return;
    fileName_ = table->fileName;
    std::map<std::string, int> perRoad;
    for (const TableRow& row : table->rows) {
      const std::string place = table->fileName + ":" + std::to_string(row.line);
      const auto road = roads.find(row.road);
      if (road == roads.end()) throw DeckError(place + ": no road in the site file is named '" + row.road + "'");
      if (queueRoadsOnly && memberText(road->second->properties, "kind") != "queue")
        throw DeckError(place + ": road '" + row.road + "' is not a queue road; signal data is for queue roads");
      if (row.pattern < 1 || row.pattern > patternCount)
        throw DeckError(place + ": pattern " + std::to_string(row.pattern) + " is not one of the weekday patterns 1 to " +
                        std::to_string(patternCount));
      // emplace does not replace an existing key, so a repeated row is reported instead of
      // silently winning or losing.
      if (!rows_.emplace(RowKey{row.road, row.pattern, row.hour}, &row).second)
        throw DeckError(place + ": a second row for road '" + row.road + "', pattern " + std::to_string(row.pattern) +
                        ", hour " + std::to_string(row.hour));
      ++perRoad[row.road];
    }
    // The rows are unique by now, so a road with fewer than patternCount * 24 of them (48 for two
    // patterns) must have a gap. The count spares complete roads the search.
    for (const auto& [road, count] : perRoad)
      for (int p = 1; p <= patternCount && count < patternCount * 24; ++p)
        for (int h = 1; h <= 24; ++h)
          if (!rows_.count(RowKey{road, p, h}))
            throw DeckError(table->fileName + ": road '" + road + "' has no row for pattern " + std::to_string(p) +
                            ", hour " + std::to_string(h) + " (a road in the table needs all 24 hours of every pattern)");
  }

  // Gives nullptr for a road that the table does not name; such a road is allowed and runs on its
  // properties.
  const TableRow* find(const std::string& road, int pattern, int hour) const {
    const auto it = rows_.find(RowKey{road, pattern, hour});
    return it == rows_.end() ? nullptr : it->second;
  }
  const std::string& fileName() const { return fileName_; }

 private:
  std::map<RowKey, const TableRow*> rows_;
  std::string fileName_;
};

// One road's values for one hour: the table row's cell where it has one,
// the road's property otherwise.
struct HourSource {
  // Either row may be null. The reference to the properties holds only as long as the caller's
  // object, here one round of the link loop.
  const FeatureProperties& properties;
  const TableRow* traffic;
  const TableRow* signals;
  int pattern;
  int hour;

  std::optional<double> cell(const TableRow* row, const std::string& column) const {
    if (!row) return std::nullopt;
    const auto it = row->values.find(column);
    return it == row->values.end() ? std::nullopt : std::optional<double>(it->second);
  }
  // Looks in the cell, then in the property, and otherwise fails through missing, which does not
  // return; hence no return at the end.
  double value(const std::string& key, const TableRow* row, const std::string& column) const {
    if (const auto v = cell(row, column)) return *v;
    if (const auto v = properties.optionalNumber(key)) return *v;
    properties.missing(key, " (no table gives it for pattern " + std::to_string(pattern) + ", hour " +
                                std::to_string(hour) + ")");
  }
  int whole(const std::string& key, const TableRow* row, const std::string& column,
            std::optional<int> fallback = std::nullopt) const {
    // The fallback applies only when neither source has the item; a value that is present but
    // wrong is still a fault.
    if (fallback && !cell(row, column) && !properties.has(key)) return *fallback;
    const double v = value(key, row, column);
    if (v != std::floor(v)) properties.fail(key, "must be a whole number for pattern " + std::to_string(pattern) +
                                                     ", hour " + std::to_string(hour));
    return static_cast<int>(v);
  }
};

LinkHourValues freeFlowHour(const HourSource& s) {
  LinkHourValues v;
  DeckFaults faults;
  faults.check([&] {
    // A factor scales the road's own volume: vph 1200 with factor 0.5 gives 600. The property is
    // then required.
    if (const auto factor = s.cell(s.traffic, "factor"))
      v.VPH = s.properties.number("vph") * *factor;
    else
      v.VPH = s.value("vph", s.traffic, "vph");
  });
  faults.check([&] { v.EF = s.value("ef", s.traffic, "ef"); });
  faults.throwIfAny();
  return v;
}

// The lane capacity of the queue model: no queue can form without it.
float laneCapacity(const SignalData& d) {
  // With cycle 90, red 40, saturation flow 1600 and lost time 2 the green is 50, and 1600 / 90 *
  // (50 - 2 - 2) = 817.8 is cut to 817. The cycle must not be zero.
  const float green = static_cast<float>(d.cycleLength - d.redTime);
  return std::trunc(static_cast<float>(d.saturationFlowRate) / static_cast<float>(d.cycleLength) *
                    (green - 2.0f - static_cast<float>(d.clearanceLostTime)));
}

// The order of the tests matters: the cycle is known to be positive before laneCapacity divides by
// it. The first failure ends the check for this hour.
void checkSignals(const HourSource& s, const SignalData& d) {
  const std::string when = " (pattern " + std::to_string(s.pattern) + ", hour " + std::to_string(s.hour) + ")";
  const auto fail = [&](const std::string& key, const std::string& what) { s.properties.fail(key, what + when); };
  // With no approach volume the other signal values are not tested.
  if (d.approachVol <= 0) return;  // the link is idle this hour
  if (d.cycleLength <= 0) fail("cycle", "must be greater than 0 s");
  if (d.redTime < 0 || d.redTime > d.cycleLength) fail("red", "must lie between 0 and the cycle length");
  if (d.signalType < 1 || d.signalType > 3) fail("signal_type", "must be 1, 2 or 3");
  if (d.arrivalRate < 1 || d.arrivalRate > 5) fail("arrival_rate", "must be 1 to 5");
  if (d.saturationFlowRate < 1) fail("saturation_flow", "must be greater than 0");
  // Capacity is cut to a whole number, so less than one vehicle counts as none. For example cycle
  // 60, red 56 and lost time 2 leave 4 - 2 - 2 = 0.
  if (!(laneCapacity(d) > 0))
    fail("lost_time", "leaves the lane no capacity: the green time (cycle - red) must exceed 2 s plus the lost time");
}

// Each signal value is read on its own, so that one run reports every one
// that is missing or wrong.
LinkHourValues queueHour(const HourSource& s) {
  SignalData d;
  DeckFaults faults;
  faults.check([&] { d.cycleLength = s.whole("cycle", s.signals, "cycle"); });
  faults.check([&] { d.redTime = s.whole("red", s.signals, "red"); });
  faults.check([&] { d.clearanceLostTime = s.value("lost_time", s.signals, "lost_time"); });
  faults.check([&] {
    double approach = 0;
    // The sources in order: a traffic factor times the road's approach_vph, the traffic table's
    // vph, the signal table's approach_vph, then the property. Rounding to whole vehicles can turn
    // a small volume such as 0.4 into an idle hour.
    if (const auto factor = s.cell(s.traffic, "factor"))
      approach = s.properties.number("approach_vph") * *factor;
    else if (const auto vph = s.cell(s.traffic, "vph"))
      approach = *vph;
    else
      approach = s.value("approach_vph", s.signals, "approach_vph");
    d.approachVol = static_cast<int>(std::lround(approach));
  });
  faults.check([&] {
    // On a queue road the traffic table's ef column stands for the idle emission factor and goes
    // before the signal table.
    if (const auto ef = s.cell(s.traffic, "ef"))
      d.idleEmFac = *ef;
    else
      d.idleEmFac = s.value("idle_ef", s.signals, "idle_ef");
  });
  faults.check([&] {
    d.saturationFlowRate = s.whole("saturation_flow", s.signals, "saturation_flow", kDefaultSaturationFlowRate);
  });
  faults.check([&] { d.signalType = s.whole("signal_type", s.signals, "signal_type", kDefaultSignalType); });
  faults.check([&] { d.arrivalRate = s.whole("arrival_rate", s.signals, "arrival_rate", kDefaultArrivalRate); });
  // Must come before checkSignals, which compares the values with each other and needs all of them
  // read.
  faults.throwIfAny();
  checkSignals(s, d);
  LinkHourValues v;
  v.signal = d;
  return v;
}

}  // namespace

void fillHours(const DeckInputs& in, Deck& deck) {
  const RunSettings& settings = in.settings;
  // A table, given weekday patterns or 24 background values each call for hours, so any one of
  // them selects tier 2.
  const bool tierTwo = in.traffic || in.signals || settings.weekdayPatternsGiven || settings.background.size() == 24;
  deck.tier = tierTwo ? 2 : 1;
  // The highest pattern number used is the count: days 1 1 1 1 1 2 3 give three patterns. Both
  // indexes below check their rows against it.
  deck.patternCount = tierTwo ? *std::max_element(settings.weekdayPatterns.begin(), settings.weekdayPatterns.end()) : 1;
  if (in.traffic) {
    const auto& c = in.traffic->columns;
    const bool factor = std::count(c.begin(), c.end(), "factor") > 0;
    // The columns held here are the value columns, without link, pattern and hour, so a table of
    // factors has exactly one.
    if (factor && (c.size() != 1))
      throw DeckError(in.traffic->fileName + ": a table of factors has the columns link,pattern,hour,factor only");
    if (!factor && std::count(c.begin(), c.end(), "vph") == 0)
      throw DeckError(in.traffic->fileName + ": the table needs a vph column (link,pattern,hour,vph,ef) or a factor "
                      "column (link,pattern,hour,factor)");
  }
  std::map<std::string, const RoadFeature*> roads;
  // The pointers lead into in.site.roads, which stays unchanged while they are used.
  for (const RoadFeature& road : in.site.roads) roads[road.name] = &road;
  const HourIndex traffic(in.traffic, roads, deck.patternCount, false);
  const HourIndex signals(in.signals, roads, deck.patternCount, true);

  // Every road's faults, each road's first hour with a fault only.
  DeckFaults faults;
  // Holds the features that have already failed, so one bad property is not reported again for
  // each of the hours.
  std::set<int> faulty;
  const int hoursPerPattern = tierTwo ? 24 : 1;
  for (int p = 1; p <= deck.patternCount; ++p)
    for (int h = 1; h <= hoursPerPattern; ++h) {
      DeckHour hour;
      hour.hour = h;
      // Either one value for each hour or a single one for all; the list must not be empty.
      hour.background = settings.background.size() == 24 ? settings.background[h - 1] : settings.background[0];
      // Every link of a road carries the road's values.
      std::map<int, LinkHourValues> perRoad;
      for (const DeckLink& link : deck.links) {
        auto it = perRoad.find(link.feature);
        if (it == perRoad.end()) {
          const RoadFeature& road = *roads.at(link.road);
          const FeatureProperties properties(road.properties,
                                             featurePlace(in.site.fileName, road.index, road.name));
          const HourSource source{properties, traffic.find(link.road, p, h), signals.find(link.road, p, h), p, h};
          LinkHourValues values;
          // A road that has failed gets default values from then on. They only keep the list in
          // step, as the throw at the end rejects the deck.
          if (!faulty.count(link.feature) && !faults.check([&] {
                values = link.kind == LinkKind::Queue ? queueHour(source) : freeFlowHour(source);
              }))
            faulty.insert(link.feature);
          it = perRoad.emplace(link.feature, values).first;
        }
        // One entry for each link, in the order of deck.links; writeHour pairs the two by
        // position.
        hour.links.push_back(it->second);
      }
      deck.hours.push_back(std::move(hour));
    }
  faults.throwIfAny();
}
