// Fuzzes the deck builder's site reader: a GeoJSON site file parsed into
// roads and receptors, and the properties the builder reads from each. The
// coordinates are not projected: PROJ stays out of the fuzzed path.

#include "deck/deck_error.h"
#include "deck/feature_properties.h"
#include "deck/site_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const SiteFile site = parseSiteFile(bytesToText(data, size), "site.geojson");
    for (const RoadFeature& road : site.roads) {
      FUZZ_REQUIRE(!road.parts.empty());
      for (const auto& part : road.parts) FUZZ_REQUIRE(part.size() >= 2);
      const FeatureProperties p(road.properties, featurePlace(site.fileName, road.index, road.name));
      p.optionalText("kind");
      p.optionalNumber("width");
      p.optionalWholeNumber("lanes");
    }
    for (const ReceptorFeature& receptor : site.receptors) {
      const FeatureProperties p(receptor.properties, featurePlace(site.fileName, receptor.index, receptor.name));
      p.optionalNumber("height");
    }
  } catch (const DeckError&) {
  }
  return 0;
}
