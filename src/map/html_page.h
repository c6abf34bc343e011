#pragma once

#include <string>

#include "map/site_map.h"

// Every receptor's hours on one self-contained page: the site map, a list of
// the receptors, and for each receptor its hourly totals over the run period
// with calm hours shaded and its highest hours marked, reached from the map
// and from the list. Inline SVG and a few lines of script that only mark the
// chosen receptor on the map; the page reads the same with scripts off, and
// needs no network and no other file.
std::string renderHtmlPage(const SiteMap& site);

// The pixel columns of each hourly chart: a chart draws at most two points a
// column (see reduceToColumns).
inline constexpr int kHourChartColumns = 840;
