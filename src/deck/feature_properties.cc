#include "deck/feature_properties.h"

#include <cmath>

#include "deck/deck_error.h"

using nlohmann::json;

FeatureProperties::FeatureProperties(const json& properties, std::string place)
    : properties_(properties), place_(std::move(place)) {}

const json* FeatureProperties::find(const std::string& key) const {
  if (!properties_.is_object()) return nullptr;
  const auto it = properties_.find(key);
  if (it == properties_.end() || it->is_null()) return nullptr;
  return &*it;
}

void FeatureProperties::fail(const std::string& key, const std::string& what) const {
  throw DeckError(place_ + ": property '" + key + "' " + what);
}

bool FeatureProperties::has(const std::string& key) const { return find(key) != nullptr; }

std::optional<double> FeatureProperties::optionalNumber(const std::string& key) const {
  const json* value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) fail(key, "is not a number: " + value->dump());
  return value->get<double>();
}

double FeatureProperties::number(const std::string& key) const {
  const auto value = optionalNumber(key);
  if (!value) fail(key, "is missing");
  return *value;
}

std::optional<int> FeatureProperties::optionalWholeNumber(const std::string& key) const {
  const auto value = optionalNumber(key);
  if (!value) return std::nullopt;
  if (*value != std::floor(*value) || std::fabs(*value) > 1e9)
    fail(key, "must be a whole number: " + find(key)->dump());
  return static_cast<int>(*value);
}

int FeatureProperties::wholeNumber(const std::string& key) const {
  const auto value = optionalWholeNumber(key);
  if (!value) fail(key, "is missing");
  return *value;
}

std::optional<std::string> FeatureProperties::optionalText(const std::string& key) const {
  const json* value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) fail(key, "is not a text: " + value->dump());
  return value->get<std::string>();
}

std::string FeatureProperties::text(const std::string& key) const {
  const auto value = optionalText(key);
  if (!value) fail(key, "is missing");
  return *value;
}

bool FeatureProperties::flag(const std::string& key, bool fallback) const {
  const json* value = find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) fail(key, "must be true or false: " + value->dump());
  return value->get<bool>();
}
