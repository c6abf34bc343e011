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

class DeckFolder {
 public:
  DeckFolder() {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("tarnwick-deck-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    write("site.met", "14735 24 14735 24\n");
    write("run.json",
          R"({"job_title": "Test site", "pollutant": "CO", "start": "2024-01-15", "end": "2024-01-15",
              "met_file": "site.met", "z0": 100, "mixing": "rural"})");
  }
  ~DeckFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // Runs tarnwick-deck on site.geojson holding the text, writing the folder "deck".
  int run(const std::string& site, std::vector<std::string> extra = {}) {
    write("site.geojson", site);
    std::vector<std::string> args = {"-s", path("run.json"), "-o", path("deck")};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(path("site.geojson"));
    std::ostringstream out, err;
    const int status = runDeckProgram(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::filesystem::path dir_;
  std::string out_, err_;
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
