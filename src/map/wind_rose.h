#pragma once

#include <ostream>

#include "map/map_view.h"
#include "map/wind_hours.h"

// The height the rose takes in the side panel, its title and key included.
constexpr double kWindRoseHeight = 250;

// The rose, its key of speed bands and its calm hours, drawn in a box
// kWindRoseHeight high at `at` (its top left), 420 pixels wide.
void drawWindRose(std::ostream& svg, Point at, const WindRoseHours& winds);
