/*
 * Reads GeoJSON text into roads and receptors, and supplies the JSON parsing and naming helpers
 * that go with it. parseSiteFile hands the text to parseJsonText, which checks the nesting depth
 * before the library builds its tree and turns parse failures into a file, line and column. It
 * then walks the features in order, checks the name and geometry of each, and sorts lines into
 * roads and points into receptors. The first fault ends the reading with a DeckError, so no
 * partial site is returned.
 */
#include "deck/site_file.h"

#include <algorithm>

#include "core/visible_text.h"
#include "deck/deck_error.h"

using nlohmann::json;

std::string shownName(const std::string& name) {
  constexpr std::size_t kShown = 60;  // a name in a message: enough to find it
  // The length is counted in bytes of the raw name, before visibleText changes it; the number in
  // the message is that of the raw name as well.
  if (name.size() <= kShown) return visibleText(name);
  return visibleText(name.substr(0, kShown)) + "... (" + std::to_string(name.size()) + " characters)";
}

std::string featurePlace(const std::string& fileName, int index, const std::string& name) {
  std::string place = fileName + ": feature " + std::to_string(index);
  if (!name.empty()) place += " (" + shownName(name) + ")";
  return place;
}

namespace {

// Deeper nesting than any site or settings file needs; far below the depth
// at which the library's recursive copies and destruction use up the stack.
constexpr int kNestingLimit = 256;

// "FILE:LINE:COLUMN" of byte `at` (counted from 0) of the text.
std::string textPlace(const std::string& text, std::size_t at, const std::string& fileName) {
  // The parser may report a place just past the last byte, for instance when the text ends too
  // soon; the clamp keeps the count below within the text.
  at = std::min(at, text.size());
  const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
  // The search starts one byte before `at`, so a line feed at `at` itself still belongs to the
  // line it ends. The test for 0 keeps at - 1 from wrapping round.
  const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const std::size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
  return fileName + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The first bracket that opens one level more than the limit, or npos.
std::size_t tooDeep(const std::string& text) {
  // A plain loop with a counter, so the scan needs no stack however deep the text goes. Brackets
  // within strings do not count.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash; otherwise the quote in \" would seem to end the
      // string and the brackets after it would be miscounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 256 open levels pass; the bracket that opens the 257th is returned.
      if (++depth > kNestingLimit) return i;
    } else if (c == ']' || c == '}') {
      // An unmatched closing bracket can take the depth below zero. That is no concern here, as
      // the parser refuses such text afterwards.
      --depth;
    }
  }
  return std::string::npos;
}

// Finds where a parse failed: the library's own parse reports a number
// beyond the range of a double without its position, its event parser with it.
struct FaultFinder : nlohmann::json_sax<json> {
  // Counted from 1, as the parser reports it; it stays 0 if no fault was reported.
  std::size_t position = 0;
  // Returning true tells the parser to carry on. The values are dropped, since only the place of a
  // fault is wanted.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
    position = at;
    return false;
  }
};

}  // namespace

json parseJsonText(const std::string& text, const std::string& fileName) {
  // This has to come before json::parse, which would already have built the deep tree that the
  // limit is there to prevent.
  if (const std::size_t at = tooDeep(text); at != std::string::npos)
    throw DeckError(textPlace(text, at, fileName) + ": values nested more than " + std::to_string(kNestingLimit) +
                    " deep");
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The library counts bytes; people count lines and columns. The place
    // is the last character of the token the parser stopped at.
    std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    // e.byte counts from 1 and textPlace from 0, hence the subtraction; a byte of 0 gives no place
    // and is shown as the start of the text.
    throw DeckError(textPlace(text, e.byte == 0 ? 0 : e.byte - 1, fileName) + ": invalid JSON: " + visibleText(what));
  } catch (const json::out_of_range&) {
    // Parses the same text a second time, only to learn where the number stands; sax_parse reports
    // the fault through parse_error instead of throwing.
    FaultFinder finder;
    json::sax_parse(text, &finder);
    throw DeckError(textPlace(text, finder.position == 0 ? 0 : finder.position - 1, fileName) +
                    ": a number beyond the range of a double");
  }
}

namespace {

// Numbers after the first two, such as a height, are accepted and dropped.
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
    // Only neighbours are compared, and exactly. A ring whose last vertex equals its first is
    // accepted, while a third vertex equal to the second is reported as vertex 3, since the line
    // then holds two.
    if (!line.empty() && line.back().x == at.x && line.back().y == at.y)
      throw DeckError(place + ": vertex " + std::to_string(line.size() + 1) +
                      " repeats the vertex before it (a segment of zero length)");
    line.push_back(at);
  }
  return line;
}

// The CRS of the 2008 GeoJSON "crs" member, as GIS exports still write it.
std::string crsMember(const json& root, const std::string& fileName) {
  // A "crs" of null is treated like a missing one. Any other form than a named CRS is an error, so
  // that coordinates are not silently read as the default CRS.
  if (!root.contains("crs") || root["crs"].is_null()) return "";
  const json& crs = root["crs"];
  if (crs.is_object() && memberText(crs, "type") == "name" && crs.contains("properties") &&
      crs["properties"].is_object() && crs["properties"].contains("name") && crs["properties"]["name"].is_string())
    return crs["properties"]["name"].get<std::string>();
  throw DeckError(fileName + ": the \"crs\" member must be {\"type\": \"name\", \"properties\": {\"name\": ...}}");
}

}  // namespace

std::string memberText(const json& object, const char* key) {
  if (!object.is_object()) return "";
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

SiteFile parseSiteFile(const std::string& text, const std::string& fileName) {
  const json root = parseJsonText(text, fileName);
  // The order of the tests matters: root is const, so "features" may be looked up only once
  // contains has found it.
  if (!root.is_object() || memberText(root, "type") != "FeatureCollection" || !root.contains("features") ||
      !root["features"].is_array())
    throw DeckError(fileName + ": the site file must be a GeoJSON FeatureCollection");
  SiteFile site;
  site.fileName = fileName;
  site.crsName = crsMember(root, fileName);
  int index = 0;
  for (const json& feature : root["features"]) {
    // Counted before any check, so that messages number the features from 1 and include those of
    // every type.
    ++index;
    // GeoJSON allows "properties" to be null. The null is kept as it is, and memberText then gives
    // an empty name.
    const json properties =
        feature.is_object() && feature.contains("properties") ? feature["properties"] : json::object();
    const std::string name = memberText(properties, "name");
    // Names go into the deck's records, one to a line: a line feed would
    // end a record early.
    if (const std::size_t at = findControlCharacter(name); at != std::string::npos)
      throw DeckError(featurePlace(fileName, index, "") + ": property 'name' holds the control character " +
                      visibleText(name.substr(at, 1)) + " (a name is one line of plain text): \"" + shownName(name) +
                      "\"");
    const std::string place = featurePlace(fileName, index, name);
    if (!feature.is_object() || !feature.contains("geometry") || !feature["geometry"].is_object())
      throw DeckError(place + ": a feature without a geometry");
    const json& geometry = feature["geometry"];
    const std::string type = memberText(geometry, "type");
    // Serves two cases: a geometry without coordinates, such as a GeometryCollection, and one with
    // coordinates whose type is neither a line nor a point.
    const auto unsupported = [&] {
      return DeckError(place + ": " + (type.empty() ? "a geometry" : type) +
                       " is not supported (roads are LineString or MultiLineString, receptors Point)");
    };
    if (!geometry.contains("coordinates")) throw unsupported();
    const json& coordinates = geometry["coordinates"];
    if (type == "LineString" || type == "MultiLineString") {
      RoadFeature road{index, name, {}, properties};
      if (type == "LineString") {
        road.parts.push_back(readLine(coordinates, place));
      } else {
        if (!coordinates.is_array() || coordinates.empty())
          throw DeckError(place + ": a MultiLineString needs one or more lines");
        // All parts stay in the one road, so they share its name, index and properties.
        for (const json& part : coordinates) road.parts.push_back(readLine(part, place));
      }
      site.roads.push_back(std::move(road));
    } else if (type == "Point") {
      site.receptors.push_back({index, name, readPosition(coordinates, place), properties});
    } else {
      throw unsupported();
    }
  }
  // A collection without features gives a site with no roads and no receptors; that is not an
  // error here.
  return site;
}
