/*
 * Builds one SVG document from a site's data: heading on top, map panel on the left, a column of
 * smaller pieces on the right. The colour scale and the map view are chosen once, before anything
 * is drawn, and passed on, so that the map, legend and overview agree on colours and extent. The
 * side pieces have no fixed places; each is set below the bottom of the one before. The drawing
 * therefore goes into a stream of its own first, and the SVG header, which needs the final height,
 * is written around it afterwards.
 */
#include "map/site_svg.h"

#include <algorithm>
#include <sstream>

#include "format/decimal_number.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"
#include "map/wind_rose.h"

namespace {

constexpr double kWidth = 1400, kMapHeight = 1000;
constexpr double kLabelMargin = 230;  // pixels kept around the receptors for their names
const PixelBox kMapPlot{20, 108, 930, 980};
constexpr double kSideLeft = 960, kSideWidth = 420;

const char* monthName(int month) {
  static const char* names[] = {"?", "January", "February", "March", "April", "May", "June", "July",
                                "August", "September", "October", "November", "December"};
  // A month outside 1 to 12 picks entry 0, "?", so the index never leaves the table.
  return names[month >= 1 && month <= 12 ? month : 0];
}

std::string runPeriod(const SiteMap& site) {
  std::ostringstream text;
  text << "Run period " << site.startDay << " " << monthName(site.startMonth) << " " << site.startYear << " to "
       << site.endDay << " " << monthName(site.endMonth) << " " << site.startYear << ", " << site.hours.size()
       << " hours";
  return text.str();
}

void drawHeading(std::ostream& svg, const SiteMap& site) {
  svg << "<text class=\"job-title\" x=\"20\" y=\"36\" font-size=\"22\" font-weight=\"bold\">"
      << xmlEscape(site.jobTitle) << "</text>\n"
      << "<text class=\"run-title\" x=\"20\" y=\"62\" font-size=\"16\">" << xmlEscape(site.runTitle) << "</text>\n"
      << "<text class=\"run-period\" x=\"20\" y=\"88\" font-size=\"14\" fill=\"#374151\">"
      << xmlEscape(runPeriod(site)) << "; coordinates in metres, north up; colour: "
      << xmlEscape(site.shown.title) << "</text>\n";
}

// Values that are changes between two runs get a diverging scale, others a plain one.
ColourScale colourScaleFor(const SiteMap& site) {
  std::vector<double> values;
  for (const MapReceptor& r : site.receptors) values.push_back(r.value);
  if (site.shown.limited) values.push_back(site.shown.limit);  // the limit's mark stays on the bar
  return site.shown.change ? makeDivergingScale(values) : makeColourScale(values);
}

// The side panel, top down, each piece below the one before; returns its bottom.
double drawSidePanel(std::ostream& svg, const SiteMap& site, const MapView& view, const ColourScale& scale) {
  // The legend's text box ends 20 pixels inside the column. Its returned bottom places both the
  // link key (26 below) and the table (84 below), because drawLinkKey returns nothing: the 58
  // pixels between them are its room.
  double top = drawLegend(svg, {kSideLeft, 126}, kSideWidth - 20, scale, site);
  drawLinkKey(svg, {kSideLeft, top + 26});
  top = drawTopReceptorTable(svg, {kSideLeft, top + 84}, kSideWidth - 20, site);
  if (view.cutsLinks) {
    // The box is 300 pixels high and ends at top + 334, the same amount that top then moves by;
    // change both together.
    drawOverview(svg, site, {kSideLeft, top + 34, kSideLeft + kSideWidth, top + 334}, view, scale);
    top += 334;
  }
  // A negative highestReceptor means there is no receptor to plot, and without hours there is no
  // series; the wind rose then moves up into the room.
  if (site.highestReceptor >= 0 && !site.hours.empty()) {
    drawSeriesChart(svg, site, {kSideLeft, top + 26, kSideLeft + kSideWidth, top + 306});
    top += 306;
  }
  drawWindRose(svg, {kSideLeft, top + 50}, site.winds);
  return top + 50 + kWindRoseHeight;
}

}  // namespace

std::string renderSiteSvg(const SiteMap& site) {
  const ColourScale scale = colourScaleFor(site);
  const MapView view = chooseMapView(site, kMapPlot, kLabelMargin);
  std::ostringstream body;
  drawHeading(body, site);
  drawMapPanel(body, site, view, scale);
  // The side panel is drawn here, inside the max: a bottom of 1150 gives a height of 1170, while
  // one of 900 leaves the map's 1000.
  const double height = std::max(kMapHeight, drawSidePanel(body, site, view, scale) + 20);
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << sixDigitText(kWidth) << "\" height=\""
      << sixDigitText(height) << "\" viewBox=\"0 0 " << sixDigitText(kWidth) << " " << sixDigitText(height)
      << "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
      << "<title>" << xmlEscape(site.jobTitle) << ": " << xmlEscape(site.shown.title) << "</title>\n"
      << "<rect width=\"" << sixDigitText(kWidth) << "\" height=\"" << sixDigitText(height) << "\" fill=\"#ffffff\"/>\n"
      << body.str() << "</svg>\n";
  return svg.str();
}
