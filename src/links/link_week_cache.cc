#include "links/link_week_cache.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/run_state.h"
#include "links/intermediate_records.h"

namespace {

// Every item kept is an int or a float (checkReplayable admits no other), one
// 32-bit word each; the mask of unchanged items has a bit for each.
static_assert(sizeof(int) == sizeof(std::uint32_t) && sizeof(float) == sizeof(std::uint32_t));
static_assert(LinkWeekCache::kMaxItems <= 16);

std::uint32_t bitsAt(const void* target) {
  std::uint32_t bits;
  std::memcpy(&bits, target, sizeof bits);
  return bits;
}

std::uint32_t bitsOf(const FreeItem& item) { return bitsAt(item.target); }

LinkWeekCache::Record& keptRecord(LinkWeekCache& cache, int hour, int record) {
  return cache.records[static_cast<size_t>(hour) * cache.items.size() + static_cast<size_t>(record)];
}

// Whether a kept hour is replayed: every item that kept its old value at the
// first read still holds that value. The items are looked up in the one run
// of places, the records of an hour being hundreds.
bool hourReplays(LinkWeekCache& cache, int hour) {
  if (hour >= cache.hoursKept) return false;
  const LinkWeekCache::Record* kept = &keptRecord(cache, hour, 0);
  for (size_t r = 0; r < cache.items.size(); ++r) {
    void* const* targets = cache.targets.data() + cache.firstTarget[r];
    for (std::uint32_t unchanged = kept[r].unchanged; unchanged != 0; unchanged &= unchanged - 1) {
      const int i = std::countr_zero(unchanged);
      if (bitsAt(targets[i]) != kept[r].bits[i]) return false;
    }
  }
  return true;
}

// The cache keeps and replays each item as one 32-bit word, at most kMaxItems
// to a record (the width of Record::bits and Record::unchanged): an item of
// another kind, or one too many, would be replayed wrongly without a sign.
void checkReplayable(const std::vector<FreeItem>& items, size_t record) {
  const auto where = [&] { return "record " + std::to_string(record) + " of an hour of link data"; };
  if (items.size() > LinkWeekCache::kMaxItems)
    throw std::logic_error("the link week cache keeps at most " + std::to_string(LinkWeekCache::kMaxItems) +
                           " items, and " + where() + " has " + std::to_string(items.size()));
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind != FreeItem::Kind::Integer && items[i].kind != FreeItem::Kind::Real)
      throw std::logic_error("the link week cache replays only integer and real items, and item " +
                             std::to_string(i + 1) + " of " + where() + " is neither");
}

// The hour being read is parsed for the first time and kept.
bool keepsHour(const LinkWeekCache& cache) {
  return !cache.replaying && cache.position == cache.hoursKept && cache.position < LinkWeekCache::kWeekHours;
}

}  // namespace

void bindWeekItems(LinkWeekCache& cache, std::vector<std::vector<FreeItem>> items) {
  for (size_t r = 0; r < items.size(); ++r) checkReplayable(items[r], r);
  cache.items = std::move(items);
  cache.targets.clear();
  cache.firstTarget.clear();
  for (const std::vector<FreeItem>& record : cache.items) {
    cache.firstTarget.push_back(cache.targets.size());
    for (const FreeItem& item : record) cache.targets.push_back(item.target);
  }
  cache.records.assign(LinkWeekCache::kWeekHours * cache.items.size(), {});
}

void startLinkWeek(RunState& state) {
  LinkWeekCache& cache = state.linkWeek;
  if (cache.items.empty()) {
    std::vector<std::vector<FreeItem>> items;
    items.push_back({FreeItem::integer(state.linkHeaderYear), FreeItem::integer(state.linkHeaderWeekday),
                     FreeItem::integer(state.linkHeaderHour), FreeItem::real(state.BKG)});
    for (int l = 1; l <= state.linkCount; ++l) items.push_back(linkRecordItems(state.links[l], state.linkHours[l]));
    bindWeekItems(cache, std::move(items));
  }
  cache.position = 0;
}

void startWeekHour(LinkWeekCache& cache, FreeFormatReader& file) {
  cache.replaying = hourReplays(cache, cache.position);
  if (cache.replaying) return;
  // Since its last rewind the file has been read up to the first hour that
  // was replayed: skip the lines of the hours replayed after it.
  if (cache.position <= cache.hoursKept)
    while (file.lineNumber() < cache.lineAt[cache.position] && file.readLine(cache.skippedLine)) {
    }
}

void takeWeekRecord(LinkWeekCache& cache, FreeFormatReader& file, int record) {
  const std::vector<FreeItem>& items = cache.items[record];
  if (cache.replaying) {
    const LinkWeekCache::Record& kept = keptRecord(cache, cache.position, record);
    void* const* targets = cache.targets.data() + cache.firstTarget[record];
    // An item that holds its value already is not written: the other
    // processors read the links while the hours are computed, and a write
    // would take the line from their caches.
    for (size_t i = 0; i < items.size(); ++i)
      if (bitsAt(targets[i]) != kept.bits[i]) std::memcpy(targets[i], &kept.bits[i], sizeof kept.bits[i]);
    return;
  }
  if (!keepsHour(cache)) {
    file.read(items);
    return;
  }
  LinkWeekCache::Record& kept = keptRecord(cache, cache.position, record);
  for (size_t i = 0; i < items.size(); ++i) kept.bits[i] = bitsOf(items[i]);
  file.read(items);
  kept.unchanged = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t bits = bitsOf(items[i]);
    if (bits == kept.bits[i]) kept.unchanged |= static_cast<std::uint16_t>(1u << i);
    kept.bits[i] = bits;
  }
}

void finishWeekHour(LinkWeekCache& cache, const FreeFormatReader& file) {
  if (keepsHour(cache)) {
    cache.hoursKept += 1;
    cache.lineAt[cache.hoursKept] = file.lineNumber();
  }
  cache.position += 1;
}
