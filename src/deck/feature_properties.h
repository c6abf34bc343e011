#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The properties of one feature (or the items of the run settings), read by
// name. A property given as null, as QGIS writes an empty attribute, counts
// as missing. Every fault names the place and the property.
class FeatureProperties {
 public:
  FeatureProperties(const nlohmann::json& properties, std::string place);

  bool has(const std::string& key) const;
  double number(const std::string& key) const;
  std::optional<double> optionalNumber(const std::string& key) const;
  int wholeNumber(const std::string& key) const;
  std::optional<int> optionalWholeNumber(const std::string& key) const;
  std::string text(const std::string& key) const;
  std::optional<std::string> optionalText(const std::string& key) const;
  bool flag(const std::string& key, bool fallback) const;

  [[noreturn]] void fail(const std::string& key, const std::string& what) const;
  // "property 'KEY' is missing", then `detail`, then a near miss among the
  // properties given, if any ("; did you mean 'Width'?").
  [[noreturn]] void missing(const std::string& key, const std::string& detail = "") const;
  const std::string& place() const { return place_; }

 private:
  const nlohmann::json* find(const std::string& key) const;

  const nlohmann::json& properties_;
  std::string place_;
};
