// The local grid against independent truth: geodesic lengths and azimuths
// (PROJ's geodesic routines, not its projections) of the example's WGS 84
// file, the same site given in UTM metres, and a state-plane file in feet.

#include <geodesic.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "deck/deck_builder.h"
#include "deck/deck_fixture.h"

namespace {

const std::string kExample = std::string(TARNWICK_SOURCE_DIR) + "/examples/crossroads-geojson/";

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Deck exampleDeck(const std::string& siteFile) {
  DeckInputs in;
  in.site = parseSiteFile(fileText(kExample + siteFile), siteFile);
  in.settings.background = {1.0};
  std::vector<std::string> warnings;
  return buildDeck(in, warnings);
}

// Every segment's ends in longitude and latitude, in link order.
std::vector<std::pair<Position, Position>> geographicSegments(const std::string& siteFile) {
  const nlohmann::json site = nlohmann::json::parse(fileText(kExample + siteFile));
  std::vector<std::pair<Position, Position>> segments;
  for (const auto& f : site["features"]) {
    const auto& g = f["geometry"];
    std::vector<nlohmann::json> parts;
    if (g["type"] == "LineString") parts.push_back(g["coordinates"]);
    if (g["type"] == "MultiLineString")
      for (const auto& part : g["coordinates"]) parts.push_back(part);
    for (const auto& part : parts)
      for (std::size_t i = 0; i + 1 < part.size(); ++i)
        segments.push_back({{part[i][0], part[i][1]}, {part[i + 1][0], part[i + 1][1]}});
  }
  return segments;
}

// Clockwise from grid north, 0 to 360.
double gridBearing(const DeckLink& link) {
  const double degrees = std::atan2(link.second.x - link.first.x, link.second.y - link.first.y) * 180 / M_PI;
  return degrees < 0 ? degrees + 360 : degrees;
}

TEST(DeckGeometry, LinkLengthsAndBearingsAreTheGeodesicOnes) {
  const Deck deck = exampleDeck("crossroads.geojson");
  const auto segments = geographicSegments("crossroads.geojson");
  ASSERT_EQ(deck.links.size(), segments.size());
  geod_geodesic wgs84;
  geod_init(&wgs84, 6378137, 1 / 298.257223563);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(deck.links[i].name);
    const auto& [a, b] = segments[i];
    double length = 0, azimuth = 0, backAzimuth = 0;
    geod_inverse(&wgs84, a.y, a.x, b.y, b.x, &length, &azimuth, &backAzimuth);
    const DeckLink& link = deck.links[i];
    EXPECT_NEAR(std::hypot(link.second.x - link.first.x, link.second.y - link.first.y), length, 0.05);
    const double turn = std::remainder(gridBearing(link) - azimuth, 360.0);
    EXPECT_NEAR(turn, 0.0, 0.05);
  }
}

TEST(DeckGeometry, OriginIsTheCentreOfTheSiteRoundedToAMicrodegree) {
  const Deck deck = exampleDeck("crossroads.geojson");
  EXPECT_EQ(deck.origin.lon, 13.405);
  EXPECT_EQ(deck.origin.lat, 52.52);
  EXPECT_EQ(deck.localGrid,
            "+proj=tmerc +lat_0=52.52 +lon_0=13.405 +k=1 +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs +type=crs");
}

TEST(DeckGeometry, TheSameSiteInUtmGivesTheSameCoordinates) {
  const Deck lonLat = exampleDeck("crossroads.geojson");
  const Deck utm = exampleDeck("crossroads-utm.geojson");
  EXPECT_EQ(utm.sourceCrs, "urn:ogc:def:crs:EPSG::32633");
  ASSERT_EQ(utm.links.size(), lonLat.links.size());
  for (std::size_t i = 0; i < utm.links.size(); ++i) {
    EXPECT_NEAR(utm.links[i].first.x, lonLat.links[i].first.x, 0.05);
    EXPECT_NEAR(utm.links[i].first.y, lonLat.links[i].first.y, 0.05);
    EXPECT_NEAR(utm.links[i].second.x, lonLat.links[i].second.x, 0.05);
    EXPECT_NEAR(utm.links[i].second.y, lonLat.links[i].second.y, 0.05);
  }
  ASSERT_EQ(utm.receptors.size(), lonLat.receptors.size());
  for (std::size_t i = 0; i < utm.receptors.size(); ++i) {
    EXPECT_NEAR(utm.receptors[i].at.x, lonLat.receptors[i].at.x, 0.05);
    EXPECT_NEAR(utm.receptors[i].at.y, lonLat.receptors[i].at.y, 0.05);
  }
}

// New York Long Island state plane, in US survey feet: 100 ft is 30.48006 m
// on the grid, within a few parts in 100000 of the ground; each end is
// written to 0.01 m.
TEST(DeckGeometry, FeetOfAStatePlaneFileBecomeMetres) {
  DeckFolder folder;
  const std::string road = feature(R"("name": "Main St", "type": "AG", "height": 0, "width": 10, "vph": 1, "ef": 1)",
                                   lineString("[[1000000, 200000], [1000100, 200000]]"));
  const std::string school = feature(R"("name": "School", "height": 1.8)", point("[1000050, 200100]"));
  for (const std::vector<std::string>& crs :
       {std::vector<std::string>{"--crs", "EPSG:2263"}, std::vector<std::string>{}}) {
    const std::string member = crs.empty() ? "urn:ogc:def:crs:EPSG::2263" : "";
    ASSERT_EQ(folder.run(featureCollection({road, school}, member), crs), 0) << folder.err();
    const std::string deck = folder.read("deck/site.inp");
    const std::size_t at = deck.find("'Main St' 'AG' ");
    ASSERT_NE(at, std::string::npos);
    double x1, y1, x2, y2;
    std::istringstream(deck.substr(at + 15)) >> x1 >> y1 >> x2 >> y2;
    EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), 30.48, 0.015);
    EXPECT_NEAR(y2 - y1, 0.0, 0.05);
  }
}

// A site drawn from a plan, in metres: with --crs local its coordinates are
// the deck's as they stand (to 0.01 m), whatever the file's crs member says.
TEST(DeckGeometry, LocalMetresOfAPlanAreTakenAsTheyStand) {
  DeckFolder folder;
  const std::string road = feature(R"("name": "Main St", "type": "AG", "height": 0, "width": 10, "vph": 1, "ef": 1)",
                                   lineString("[[-500, 0.004], [500.5, 0]]"));
  const std::string school = feature(R"("name": "School", "height": 1.8)", point("[12.345, -30]"));
  ASSERT_EQ(folder.run(featureCollection({road, school}, "EPSG:32633"), {"--crs", "local"}), 0) << folder.err();
  const std::string deck = folder.read("deck/site.inp");
  EXPECT_NE(deck.find("'School' 12.35 -30.00 1.80"), std::string::npos) << deck;
  EXPECT_NE(deck.find("'Main St' 'AG' -500.00 0.00 500.50 0.00 "), std::string::npos) << deck;
  EXPECT_NE(folder.out().find("; the site file's own metres.\n"), std::string::npos) << folder.out();
  const std::string side = folder.read("deck/tarnwick-deck.json");
  EXPECT_NE(side.find("\"source_crs\": \"local\""), std::string::npos) << side;
  EXPECT_NE(side.find("\"origin\": null"), std::string::npos) << side;
}

}  // namespace

// Sites across the 180th meridian, from either side, and one by the North
// Pole across it too: the grid is centred on the site, so every length and
// distance is the geodesic one. Each end is written to 0.01 m, so a length
// between two written points may be off by up to 0.014 m.
TEST(DeckGeometry, ASiteAcrossTheDateLineOrByAPoleKeepsItsGeodesicDistances) {
  struct Site {
    const char* what;
    Position roadStart, roadEnd, receptor;
    bool bearings;  // by the pole, grid north is not the meridians' north
  };
  const std::vector<Site> sites = {
      {"eastward across the meridian", {179.9996, -17.0}, {-179.9994, -17.0002}, {-179.9999, -16.9997}, true},
      {"westward across the meridian", {-179.9995, 65.0}, {179.9993, 65.0003}, {179.9999, 65.0004}, true},
      {"by the North Pole", {-170.0, 89.9995}, {170.0, 89.9996}, {180.0, 89.9993}, false},
  };
  geod_geodesic wgs84;
  geod_init(&wgs84, 6378137, 1 / 298.257223563);
  const auto geodesic = [&](Position a, Position b, double* azimuth = nullptr) {
    double length = 0, forward = 0, back = 0;
    geod_inverse(&wgs84, a.y, a.x, b.y, b.x, &length, &forward, &back);
    if (azimuth) *azimuth = forward;
    return length;
  };
  const auto at = [](Position p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
  for (const Site& s : sites) {
    SCOPED_TRACE(s.what);
    DeckInputs in;
    in.site = parseSiteFile(
        featureCollection({feature(R"("name": "Road", "type": "AG", "height": 0, "width": 5, "vph": 100, "ef": 5)",
                                   lineString("[" + at(s.roadStart) + ", " + at(s.roadEnd) + "]")),
                           feature(R"("name": "R", "height": 1.8)", point(at(s.receptor)))}),
        "site.geojson");
    in.settings.background = {1.0};
    std::vector<std::string> warnings;
    const Deck deck = buildDeck(in, warnings);
    ASSERT_EQ(deck.links.size(), 1u);
    const DeckLink& link = deck.links[0];
    double azimuth = 0;
    EXPECT_NEAR(std::hypot(link.second.x - link.first.x, link.second.y - link.first.y),
                geodesic(s.roadStart, s.roadEnd, &azimuth), 0.015);
    const Position r = deck.receptors[0].at;
    EXPECT_NEAR(std::hypot(r.x - link.first.x, r.y - link.first.y), geodesic(s.roadStart, s.receptor), 0.015);
    EXPECT_NEAR(std::hypot(r.x - link.second.x, r.y - link.second.y), geodesic(s.roadEnd, s.receptor), 0.015);
    if (s.bearings) {
      EXPECT_NEAR(std::remainder(gridBearing(link) - azimuth, 360.0), 0.0, 0.05);
    }
    EXPECT_GT(std::fabs(deck.origin.lon), 179.99);  // the origin lies by the meridian
    EXPECT_LT(std::hypot(link.first.x, link.first.y), 200.0);
  }
}
