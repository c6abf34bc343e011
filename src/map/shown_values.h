#pragma once

#include <string>

#include "compare/run_comparison.h"
#include "map/site_map.h"
#include "summary/summary_table.h"

// What the receptors of the picture are coloured by and labelled with.

// The highest hourly total of each receptor, from the time series, with the
// first hour that reached it (the picture's default).
void showHighestHourlyTotals(SiteMap& site);

// A statistic of the run's summary (its name as the summary gives it). An
// unknown name, or a summary of other receptors, is a MapError.
void showStatistic(SiteMap& site, const RunSummary& summary, const std::string& statistic);

// The change B - A of a statistic between two runs of the site.
void showChange(SiteMap& site, const Comparison& comparison, const std::string& statistic);

// A standard's value: drawn on the colour scale, and every receptor above it ringed.
void setLimit(SiteMap& site, double limit);

// The receptors by their shown value, highest first (the lower number first
// among equals), at most `count` of them; indices into site.receptors.
std::vector<size_t> highestReceptors(const SiteMap& site, size_t count);
