#pragma once

#include <string>

#include "map/site_map.h"

// The whole picture of a run's site as an SVG 1.1 document.
std::string renderSiteSvg(const SiteMap& site);
