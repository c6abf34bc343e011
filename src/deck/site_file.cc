#include "deck/site_file.h"

#include <algorithm>

#include "deck/deck_error.h"

using nlohmann::json;

std::string featurePlace(const std::string& fileName, int index, const std::string& name) {
  std::string place = fileName + ": feature " + std::to_string(index);
  if (!name.empty()) place += " (" + name + ")";
  return place;
}

json parseJsonText(const std::string& text, const std::string& fileName) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The library counts bytes; people count lines and columns.
    const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    const std::size_t column = lineStart == std::string::npos || at == 0 ? at + 1 : at - lineStart;
    std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    throw DeckError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": invalid JSON: " + what);
  }
}

namespace {

Position readPosition(const json& p, const std::string& place) {
  if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
    throw DeckError(place + ": a position must be an array of two or more numbers, not " + p.dump());
  return {p[0].get<double>(), p[1].get<double>()};
}

std::vector<Position> readLine(const json& coordinates, const std::string& place) {
  if (!coordinates.is_array() || coordinates.size() < 2)
    throw DeckError(place + ": a line needs two or more positions");
  std::vector<Position> line;
  for (const json& p : coordinates) {
    const Position at = readPosition(p, place);
    if (!line.empty() && line.back().x == at.x && line.back().y == at.y)
      throw DeckError(place + ": vertex " + std::to_string(line.size() + 1) +
                      " repeats the vertex before it (a segment of zero length)");
    line.push_back(at);
  }
  return line;
}

std::string featureName(const json& properties) {
  if (!properties.is_object() || !properties.contains("name") || !properties["name"].is_string()) return "";
  return properties["name"].get<std::string>();
}

// The CRS of the 2008 GeoJSON "crs" member, as GIS exports still write it.
std::string crsMember(const json& root, const std::string& fileName) {
  if (!root.contains("crs") || root["crs"].is_null()) return "";
  const json& crs = root["crs"];
  if (crs.is_object() && crs.value("type", "") == "name" && crs.contains("properties") &&
      crs["properties"].is_object() && crs["properties"].contains("name") && crs["properties"]["name"].is_string())
    return crs["properties"]["name"].get<std::string>();
  throw DeckError(fileName + ": the \"crs\" member must be {\"type\": \"name\", \"properties\": {\"name\": ...}}");
}

}  // namespace

SiteFile parseSiteFile(const std::string& text, const std::string& fileName) {
  const json root = parseJsonText(text, fileName);
  if (!root.is_object() || root.value("type", "") != "FeatureCollection" || !root.contains("features") ||
      !root["features"].is_array())
    throw DeckError(fileName + ": the site file must be a GeoJSON FeatureCollection");
  SiteFile site;
  site.fileName = fileName;
  site.crsName = crsMember(root, fileName);
  int index = 0;
  for (const json& feature : root["features"]) {
    ++index;
    const json properties =
        feature.is_object() && feature.contains("properties") ? feature["properties"] : json::object();
    const std::string name = featureName(properties);
    const std::string place = featurePlace(fileName, index, name);
    if (!feature.is_object() || !feature.contains("geometry") || !feature["geometry"].is_object())
      throw DeckError(place + ": a feature without a geometry");
    const json& geometry = feature["geometry"];
    const std::string type = geometry.value("type", "");
    if (!geometry.contains("coordinates"))
      throw DeckError(place + ": " + (type.empty() ? "a geometry" : type) +
                      " is not supported (roads are LineString or MultiLineString, receptors Point)");
    const json& coordinates = geometry["coordinates"];
    if (type == "LineString" || type == "MultiLineString") {
      RoadFeature road{index, name, {}, properties};
      if (type == "LineString") {
        road.parts.push_back(readLine(coordinates, place));
      } else {
        if (!coordinates.is_array() || coordinates.empty())
          throw DeckError(place + ": a MultiLineString needs one or more lines");
        for (const json& part : coordinates) road.parts.push_back(readLine(part, place));
      }
      site.roads.push_back(std::move(road));
    } else if (type == "Point") {
      site.receptors.push_back({index, name, readPosition(coordinates, place), properties});
    } else {
      throw DeckError(place + ": " + type +
                      " is not supported (roads are LineString or MultiLineString, receptors Point)");
    }
  }
  return site;
}
