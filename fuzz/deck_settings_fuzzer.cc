// Fuzzes the deck builder's run settings: a JSON settings file read into the
// settings of a deck (nothing is opened: the met file is only named).

#include "deck/deck_error.h"
#include "deck/run_settings.h"
#include "deck/site_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const RunSettings settings = readRunSettings(parseJsonText(bytesToText(data, size), "run.json"), "run.json", ".");
    FUZZ_REQUIRE(settings.Z0 > 0 && settings.ATIM > 0);
    FUZZ_REQUIRE(!settings.jobTitle.empty() && settings.jobTitle.size() <= 60);
    FUZZ_REQUIRE(!settings.files.csv.empty() && settings.files.csv.size() <= 80);
  } catch (const DeckError&) {
  }
  return 0;
}
