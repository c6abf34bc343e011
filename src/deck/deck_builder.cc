/*
 * Turns a site's roads and receptors into a Deck in a fixed order. All points go to longitude and
 * latitude first, their centre becomes the origin of the local grid, and only then are they laid
 * out in local metres. Roads are cut into one link per straight segment and checked against the
 * model's limits. Faults of single features are gathered and thrown together once the hours have
 * been tried, while limits on the whole site stop the build at once. Receptor warnings come last,
 * when the links are known to be good.
 */
#include "deck/deck_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "deck/deck_error.h"
#include "deck/feature_properties.h"
#include "deck/hourly_traffic.h"

namespace {

constexpr int kMaxLinks = 600;
constexpr int kMaxReceptors = 60;
constexpr std::size_t kNameLength = 40;

// Coordinates are written to 0.01 m; everything checked is checked on the
// values the model will read.
double centimetres(double metres) { return std::round(metres * 100) / 100; }

std::string metresText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// The length as the model computes it: single-precision differences and root.
double modelLength(Position a, Position b) {
  // Each coordinate is narrowed before the subtraction, so ends that differ as doubles can
  // coincide here: 200000.01 and 200000.02 both become 200000.015625, and the length is 0.
  const float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
  const float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

std::string checkedName(const FeatureProperties& p, const std::string& name) {
  if (name.size() > kNameLength)
    p.fail("name", "gives the name \"" + shownName(name) + "\" of " + std::to_string(name.size()) +
                       " characters; the deck holds 40");
  return name;
}

// Geographic points in the site file's own order, so index i here and in SiteFile mean the same
// feature. The grid is held by reference: the origin projectSite sets is the one buildDeck goes on
// using.
struct Projected {
  LocalGrid& grid;
  std::vector<std::vector<std::vector<GeoPoint>>> roads;  // road, part, vertex
  std::vector<GeoPoint> receptors;
};

// The site's centre in longitude: the middle of the narrower of the two
// spans the longitudes cover, read from -180 to 180 or from 0 to 360. A site
// across the 180th meridian is centred there, not half a world away.
double centreLongitude(const std::vector<double>& longitudes) {
  double west = 1e9, east = -1e9, westShifted = 1e9, eastShifted = -1e9;
  for (const double lon : longitudes) {
    const double shifted = lon < 0 ? lon + 360 : lon;
    west = std::min(west, lon);
    east = std::max(east, lon);
    westShifted = std::min(westShifted, shifted);
    eastShifted = std::max(eastShifted, shifted);
  }
  // For longitudes 179 and -178 the plain span is 357 and the shifted one 3 (179 to 182), so the
  // centre is 180.5, returned as -179.5. Equal spans keep the plain reading.
  if (eastShifted - westShifted >= east - west) return (west + east) / 2;
  const double centre = (westShifted + eastShifted) / 2;
  return centre > 180 ? centre - 360 : centre;
}

// The origin depends on every point of the site, so nothing can be placed on the local grid until
// this has run over all roads and receptors.
void projectSite(const SiteFile& site, Projected& out) {
  double south = 1e9, north = -1e9;
  std::vector<double> longitudes;
  const auto take = [&](Position p, const std::string& place) {
    const GeoPoint g = out.grid.toGeographic(p, place);
    longitudes.push_back(g.lon);
    south = std::min(south, g.lat);
    north = std::max(north, g.lat);
    return g;
  };
  for (const RoadFeature& road : site.roads) {
    const std::string place = featurePlace(site.fileName, road.index, road.name);
    auto& parts = out.roads.emplace_back();
    for (const auto& part : road.parts) {
      auto& vertices = parts.emplace_back();
      for (Position p : part) vertices.push_back(take(p, place));
    }
  }
  for (const ReceptorFeature& r : site.receptors)
    out.receptors.push_back(take(r.at, featurePlace(site.fileName, r.index, r.name)));
  // The longitude is already settled, so it is passed as both the west and the east end; only the
  // latitude still has two ends to be centred.
  const double lon = centreLongitude(longitudes);
  out.grid.setOrigin(roundedCentre(lon, south, lon, north));
}

// Needs the grid's origin to be set. Rounding happens here, so that the length checks and the
// receptor distances see the same coordinates as the deck.
Position localPosition(const LocalGrid& grid, GeoPoint g) {
  const Position p = grid.toLocal(g);
  return {centimetres(p.x), centimetres(p.y)};
}

void checkSegment(const FeatureProperties& p, const DeckLink& link, int segment) {
  const std::string which = "segment " + std::to_string(segment) + " (" + link.name + ")";
  const double length = modelLength(link.first, link.second);
  // Tested before the width, which is above 0 and would otherwise report a zero length as merely
  // too short.
  if (length == 0)
    throw DeckError(p.place() + ": " + which + " has zero length on the local grid (its ends are within 0.01 m)");
  if (length < link.W)
    throw DeckError(p.place() + ": " + which + " is " + metresText(length) + " m long, shorter than its width " +
                    metresText(link.W) + " m; the model refuses a link shorter than its width");
}

// Each property is checked on its own, so that one run reports every fault
// of the feature.
void addRoadLinks(const RoadFeature& road, const std::vector<std::vector<GeoPoint>>& parts, const LocalGrid& grid,
                  const std::string& fileName, Deck& deck, DeckFaults& faults) {
  const FeatureProperties p(road.properties, featurePlace(fileName, road.index, road.name));
  std::string name;
  DeckLink base;
  bool good = faults.check([&] { name = p.text("name"); });
  good &= faults.check([&] {
    // A road without a kind is a free-flow road.
    const std::string kind = p.optionalText("kind").value_or("free");
    if (kind != "free" && kind != "queue") p.fail("kind", "must be \"free\" or \"queue\": \"" + kind + "\"");
    base.kind = kind == "queue" ? LinkKind::Queue : LinkKind::FreeFlow;
  });
  // The &= evaluates its right side even when good is already false; && would skip the remaining
  // checks and hide their faults.
  good &= faults.check([&] {
    base.TYPE = p.text("type");
    if (base.TYPE != "AG" && base.TYPE != "BR" && base.TYPE != "FL" && base.TYPE != "DP")
      p.fail("type", "must be \"AG\", \"BR\", \"FL\" or \"DP\": \"" + base.TYPE + "\"");
  });
  good &= faults.check([&] {
    base.H = p.number("height");
    if (std::fabs(base.H) > 10)
      p.fail("height", "is " + metresText(base.H) + " m; the model takes sources within 10 m of the datum");
  });
  good &= faults.check([&] {
    base.W = p.number("width");
    // A width of 0.004 passes this test but prints as 0.00, which the next one catches.
    if (!(base.W > 0)) p.fail("width", "must be greater than 0 m: " + metresText(base.W));
    // The deck holds the width in centimetres; the run refuses a width of 0.00.
    if (metresText(base.W) == "0.00")
      p.fail("width", "is " + std::to_string(base.W) + " m, which the deck would write as 0.00 m; widths start at 0.01 m");
  });
  // A faulty kind leaves base.kind at FreeFlow, so no lanes are demanded of a road whose kind is
  // unknown.
  if (base.kind == LinkKind::Queue)
    good &= faults.check([&] {
      base.lanes = p.wholeNumber("lanes");
      if (base.lanes < 1) p.fail("lanes", "must be 1 or more: " + std::to_string(base.lanes));
    });
  // The faults are already kept in the list, so a plain return is enough; throwing would add
  // another entry.
  if (!good) return;
  base.feature = road.index;
  base.road = name;
  std::size_t segments = 0;
  // A part of n vertices gives n - 1 segments; the total is needed before the loop because it
  // decides how the links are named.
  for (const auto& part : parts) segments += part.size() - 1;
  if (base.kind == LinkKind::Queue && segments > 1)
    throw DeckError(p.place() + ": a queue road must be one straight segment drawn from the stop line upstream; this "
                    "one has " + std::to_string(segments));
  int segment = 0;
  for (const auto& part : parts)
    for (std::size_t v = 0; v + 1 < part.size(); ++v) {
      // Numbering runs on across the parts: road A with parts of 3 and 2 vertices gives "A 1", "A
      // 2" and "A 3", while a road of one segment keeps its bare name.
      ++segment;
      DeckLink link = base;
      link.name = checkedName(p, segments == 1 ? name : name + " " + std::to_string(segment));
      link.first = localPosition(grid, part[v]);
      link.second = localPosition(grid, part[v + 1]);
      // A fault here leaves the road's later segments unchecked; the check around addRoadLinks in
      // buildDeck keeps it, and the next road goes on.
      checkSegment(p, link, segment);
      deck.links.push_back(link);
    }
}

void addReceptor(const ReceptorFeature& r, GeoPoint at, const LocalGrid& grid, const std::string& fileName,
                 Deck& deck, DeckFaults& faults) {
  const FeatureProperties p(r.properties, featurePlace(fileName, r.index, r.name));
  DeckReceptor receptor;
  bool good = faults.check([&] { receptor.name = checkedName(p, p.text("name")); });
  good &= faults.check([&] { receptor.Z = p.number("height"); });
  if (!good) return;
  receptor.at = localPosition(grid, at);
  receptor.feature = r.index;
  deck.receptors.push_back(receptor);
}

// Roads and receptors are compared separately, so a road and a receptor may share a name. The
// first repeat ends the check, so one run reports at most one.
void checkUniqueNames(const SiteFile& site) {
  std::set<std::string> roads, receptors;
  for (const RoadFeature& road : site.roads)
    if (!roads.insert(road.name).second)
      throw DeckError(featurePlace(site.fileName, road.index, road.name) +
                      ": another road has the same name; the links and the traffic tables are named after it");
  for (const ReceptorFeature& r : site.receptors)
    if (!receptors.insert(r.name).second)
      throw DeckError(featurePlace(site.fileName, r.index, r.name) + ": another receptor has the same name");
}

double distanceToSegment(Position p, Position a, Position b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // t is the place along the segment of the point nearest to p, held between its ends. From (0, 0)
  // to (10, 0), p = (13, 4) gives 1.3, cut to 1, and a distance of 5. The ends must differ, or
  // this divides by zero.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void warnReceptorsOnRoads(const Deck& deck, std::vector<std::string>& warnings) {
  for (const DeckReceptor& r : deck.receptors)
    for (const DeckLink& link : deck.links) {
      const double d = distanceToSegment(r.at, link.first, link.second);
      // A receptor exactly on the edge is not warned of, and one lying within several links gets a
      // warning for each.
      if (d < link.W / 2)
        warnings.push_back(deck.siteFile + ": receptor " + std::to_string(r.feature) + " (" + r.name +
                           ") lies inside the width of link " + link.name + ", " + metresText(d) +
                           " m from its centre line (half width " + metresText(link.W / 2) + " m)");
    }
}

}  // namespace

Deck buildDeck(const DeckInputs& in, std::vector<std::string>& warnings) {
  const SiteFile& site = in.site;
  if (site.roads.empty()) throw DeckError(site.fileName + ": the site file holds no road (LineString)");
  if (site.receptors.empty()) throw DeckError(site.fileName + ": the site file holds no receptor (Point)");
  if (site.receptors.size() > kMaxReceptors)
    throw DeckError(site.fileName + ": " + std::to_string(site.receptors.size()) +
                    " receptors; the model takes at most 60");
  // A reference system given with the inputs takes precedence over the site file's.
  LocalGrid grid(in.crs.empty() ? site.crsName : in.crs, site.fileName);
  Projected projected{grid, {}, {}};
  projectSite(site, projected);

  Deck deck;
  deck.settings = in.settings;
  deck.stations = in.stations;
  deck.siteFile = site.fileName;
  deck.sourceCrs = grid.sourceCrs();
  deck.sourceCrsName = grid.sourceCrsDescription();
  deck.localGrid = grid.localDefinition();
  deck.origin = grid.origin();
  // Every fault of the site file and the tables in one report: the
  // features' own, then what the roads give together and their hours.
  DeckFaults faults;
  // The same list serves inside and out: addRoadLinks keeps property faults itself, and this outer
  // check catches what it throws about segments and names.
  for (std::size_t i = 0; i < site.roads.size(); ++i)
    faults.check([&] { addRoadLinks(site.roads[i], projected.roads[i], grid, site.fileName, deck, faults); });
  for (std::size_t i = 0; i < site.receptors.size(); ++i)
    faults.check([&] { addReceptor(site.receptors[i], projected.receptors[i], grid, site.fileName, deck, faults); });
  if (deck.links.size() > kMaxLinks)
    throw DeckError(site.fileName + ": the roads give " + std::to_string(deck.links.size()) +
                    " links (one per straight segment); the model takes at most 600");
  faults.check([&] { checkUniqueNames(site); });
  faults.check([&] { fillHours(in, deck); });
  // Must come before the warnings: past this point no link has zero length, which
  // distanceToSegment relies on.
  faults.throwIfAny();
  warnReceptorsOnRoads(deck, warnings);
  return deck;
}
