/*
 * Gives the statistics of a run by pollutant and puts a statistic's name into words. Apart from
 * two fixed names, a name is a period, a dash and one rank digit.
 */
#include "summary/summary_table.h"

std::vector<std::string> statisticNames(const std::string& pollutant) {
  if (pollutant == "CO") return {"max-hour", "8h-1", "8h-2", "1h-1", "1h-2", "1h-3", "1h-4", "1h-5"};
  return {"max-hour", "24h-1", "24h-2", "24h-3", "24h-4", "24h-5", "period"};
}

std::string statisticTitle(const std::string& statistic) {
  static const char* kRanks[] = {"", "highest", "second-highest", "third-highest", "fourth-highest", "fifth-highest"};
  if (statistic == "max-hour") return "highest hourly total";
  if (statistic == "period") return "run-period average";
  const size_t dash = statistic.find('-');
  // Exactly one character must follow the dash: "24h-2" has its dash at 3 and size 5, while
  // "1h-10" has its dash at 2 and size 5, so it gets no title.
  if (dash == std::string::npos || dash + 2 != statistic.size()) return "";
  const std::string period = statistic.substr(0, dash);
  const int rank = statistic[dash + 1] - '0';
  if (period == "8h" && rank >= 1 && rank <= 2) return std::string(kRanks[rank]) + " non-overlapping 8-hour average";
  if ((period == "1h" || period == "24h") && rank >= 1 && rank <= 5)
    return std::string(kRanks[rank]) + (period == "1h" ? " 1-hour value" : " 24-hour average");
  return "";
}
