#pragma once

// A scratch folder with run settings and a met file, in which tarnwick-deck
// runs on a site file given as text.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "deck/deck_program.h"
#include "scratch_folder.h"

class DeckFolder : public ScratchFolder {
 public:
  DeckFolder() : ScratchFolder("tarnwick-deck-test-") {
    write("site.met", "14735 24 14735 24\n");
    write("run.json",
          R"({"job_title": "Test site", "pollutant": "CO", "start": "2024-01-15", "end": "2024-01-15",
              "met_file": "site.met", "z0": 100, "mixing": "rural"})");
  }

  // Runs tarnwick-deck on site.geojson holding the text, writing the folder "deck".
  int run(const std::string& site, std::vector<std::string> extra = {}) {
    write("site.geojson", site);
    std::vector<std::string> args = {"-s", path("run.json"), "-o", path("deck")};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(path("site.geojson"));
    return runProgram(runDeckProgram, args);
  }
};

// A FeatureCollection of the given features (JSON texts).
inline std::string featureCollection(const std::vector<std::string>& features, const std::string& crs = "") {
  std::string text = R"({"type": "FeatureCollection", )";
  if (!crs.empty()) text += R"("crs": {"type": "name", "properties": {"name": ")" + crs + R"("}}, )";
  text += R"("features": [)";
  for (std::size_t i = 0; i < features.size(); ++i) text += (i ? ",\n" : "\n") + features[i];
  return text + "\n]}\n";
}

inline std::string feature(const std::string& properties, const std::string& geometry) {
  return R"({"type": "Feature", "properties": {)" + properties + R"(}, "geometry": )" + geometry + "}";
}

inline std::string lineString(const std::string& coordinates) {
  return R"({"type": "LineString", "coordinates": )" + coordinates + "}";
}

inline std::string point(const std::string& coordinates) {
  return R"({"type": "Point", "coordinates": )" + coordinates + "}";
}
