/*
 * Reads typed values from a JSON object and turns each fault into a DeckError that names the place
 * and the property. The readers all go through find, which makes an absent property and a null one
 * the same. An optional reader returns nothing for those but still fails on a value of the wrong
 * type; its strict partner calls it and reports nothing as missing, with a hint at a similar name.
 */
#include "deck/feature_properties.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "deck/deck_error.h"

using nlohmann::json;

namespace {

// Lane_Width and lane-width both become lanewidth. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string folded(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '_' && c != '-' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Counts the single-letter insertions, deletions and changes between two names, keeping one row of
// the table: width and with are 1 apart.
std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as it is the diagonal neighbour of the next column.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Neighbouring separators give empty words, which the length test in nearMiss drops.
std::vector<std::string> words(const std::string& name) {
  std::vector<std::string> out(1);
  for (char c : name) {
    if (c == '_' || c == '-' || c == ' ') {
      out.emplace_back();
    } else {
      out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// A name given that was probably meant for `key`: the same but for case
// and separators, two letters off, or sharing a word of four letters or
// more (clearance_lost for lost_time).
bool nearMiss(const std::string& key, const std::string& given) {
  if (folded(key) == folded(given) || editDistance(folded(key), folded(given)) <= 2) return true;
  for (const std::string& a : words(key))
    for (const std::string& b : words(given))
      if (a.size() >= 4 && a == b) return true;
  return false;
}

}  // namespace

// Keeps a reference to the JSON, which must outlive this object; the place is its own copy.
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

// Only suggests the first similar name and never uses its value. Null properties are passed over,
// since they count as missing themselves.
void FeatureProperties::missing(const std::string& key, const std::string& detail) const {
  std::string text = "is missing" + detail;
  if (properties_.is_object())
    for (const auto& [given, value] : properties_.items())
      if (given != key && !value.is_null() && nearMiss(key, given)) {
        text += "; did you mean '" + given + "'?";
        break;
      }
  fail(key, text);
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
  if (!value) missing(key);
  // Always set here, because missing does not return.
  return *value;
}

std::optional<int> FeatureProperties::optionalWholeNumber(const std::string& key) const {
  const auto value = optionalNumber(key);
  if (!value) return std::nullopt;
  // Accepts 3.0 but not 3.5; the bound keeps the cast within the range of int.
  if (*value != std::floor(*value) || std::fabs(*value) > 1e9)
    fail(key, "must be a whole number: " + find(key)->dump());
  return static_cast<int>(*value);
}

int FeatureProperties::wholeNumber(const std::string& key) const {
  const auto value = optionalWholeNumber(key);
  if (!value) missing(key);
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
  if (!value) missing(key);
  return *value;
}

// The fallback stands in only for an absent or null property; 1 or "true" as a text is a fault.
bool FeatureProperties::flag(const std::string& key, bool fallback) const {
  const json* value = find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) fail(key, "must be true or false: " + value->dump());
  return value->get<bool>();
}
