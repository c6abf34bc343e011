#include "summary/summary_table.h"

std::vector<std::string> statisticNames(const std::string& pollutant) {
  if (pollutant == "CO") return {"max-hour", "1h-1", "1h-2", "1h-3", "1h-4", "1h-5", "8h-1", "8h-2"};
  return {"max-hour", "24h-1", "24h-2", "24h-3", "24h-4", "24h-5", "period"};
}
