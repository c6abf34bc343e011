#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A position as the site file gives it: longitude and latitude in degrees,
// or easting and northing in the units of a projected CRS.
struct Position {
  double x = 0;
  double y = 0;
};

// A road: a LineString or MultiLineString feature. Each part is a run of
// vertices; each straight segment of it becomes one link.
struct RoadFeature {
  int index = 0;  // the feature's place in the file, counted from 1
  std::string name;
  std::vector<std::vector<Position>> parts;
  nlohmann::json properties;
};

// A receptor: a Point feature.
struct ReceptorFeature {
  int index = 0;
  std::string name;
  Position at;
  nlohmann::json properties;
};

struct SiteFile {
  std::string fileName;
  std::string crsName;  // from the file's "crs" member; empty for the GeoJSON default (WGS 84)
  std::vector<RoadFeature> roads;
  std::vector<ReceptorFeature> receptors;
};

// "site.geojson: feature 3 (Main St)", the prefix of every message about a feature.
std::string featurePlace(const std::string& fileName, int index, const std::string& name);
// A name as a message shows it: control characters made visible, a long
// name cut to its first characters and its length.
std::string shownName(const std::string& name);

// Parses JSON text; invalid JSON is reported with its line and column.
nlohmann::json parseJsonText(const std::string& text, const std::string& fileName);

// The text of an object's member; "" where the value is no object, or the
// member is missing or not text (a "type" of 33 is no type, not a crash).
std::string memberText(const nlohmann::json& object, const char* key);

// Reads a GeoJSON FeatureCollection of roads and receptors.
SiteFile parseSiteFile(const std::string& text, const std::string& fileName);
