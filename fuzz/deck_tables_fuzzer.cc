// Fuzzes the deck builder's hourly tables: the same bytes read as a traffic
// table and as a signal table.

#include <cmath>

#include "deck/deck_error.h"
#include "deck/deck_inputs.h"
#include "deck/traffic_table.h"
#include "fuzz_support.h"

namespace {

void readTable(const std::string& text, const std::vector<std::string>& columns) {
  try {
    const TrafficTable table = parseTrafficTable(text, "table.csv", columns);
    for (const TableRow& row : table.rows) {
      FUZZ_REQUIRE(row.hour >= 1 && row.hour <= 24);
      for (const auto& [column, value] : row.values) FUZZ_REQUIRE(std::isfinite(value));
    }
  } catch (const DeckError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = bytesToText(data, size);
  readTable(text, kTrafficColumns);
  readTable(text, kSignalColumns);
  return 0;
}
