#pragma once

#include <ostream>

#include "map/colour_scale.h"
#include "map/map_view.h"
#include "map/site_map.h"

// The pieces of the site picture, each written as SVG elements.

// Links to scale, receptors coloured by their highest total with their
// names and values, link numbers, north arrow and scale bar.
void drawMapPanel(std::ostream& svg, const SiteMap& site, const MapView& view, const ColourScale& scale);

// The colour bar of the receptor values, with its round ticks and the limit
// when one is drawn; returns the bottom of what it drew.
double drawLegend(std::ostream& svg, Point at, double width, const ColourScale& scale, const SiteMap& site);

// The five receptors with the highest shown values, a row each with the
// value and its hour; returns the bottom of the table.
double drawTopReceptorTable(std::ostream& svg, Point at, double width, const SiteMap& site);

// How free-flow and queue links are drawn.
void drawLinkKey(std::ostream& svg, Point at);

// Every link at its full input length, with the map panel's part outlined.
void drawOverview(std::ostream& svg, const SiteMap& site, const PixelBox& box, const MapView& mainView,
                  const ColourScale& scale);

// The hourly total at the receptor with the highest value.
void drawSeriesChart(std::ostream& svg, const SiteMap& site, const PixelBox& box);

// Day boundaries of an hourly series across a chart area, labelled
// month/day, at most about seven labels.
void drawDayTicks(std::ostream& svg, const std::vector<SeriesHour>& hours, const PixelBox& area);

// The highest hourly total of a receptor, two decimals, as in the time series.
std::string highestTotalText(const MapReceptor& receptor);

// The value of a receptor as shown: two decimals, as in the time series.
std::string receptorValueText(const MapReceptor& receptor);
