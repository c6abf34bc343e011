#include "map/site_svg.h"

#include <algorithm>
#include <sstream>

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
      << xmlEscape(runPeriod(site)) << "; coordinates in metres, north up</text>\n";
}

std::vector<double> receptorValues(const SiteMap& site) {
  std::vector<double> values;
  for (const MapReceptor& r : site.receptors) values.push_back(r.highest);
  return values;
}

}  // namespace

std::string renderSiteSvg(const SiteMap& site) {
  // The side panel's parts stand one under the other; the picture grows
  // downward when they need more room than the map beside them.
  std::ostringstream svg;
  drawHeading(svg, site);
  const ColourScale scale = makeColourScale(receptorValues(site));
  const MapView view = chooseMapView(site, kMapPlot, kLabelMargin);
  drawMapPanel(svg, site, view, scale);
  drawLegend(svg, {kSideLeft, 126}, kSideWidth - 20, scale, site);
  drawLinkKey(svg, {kSideLeft, 222});
  double top = 290;
  if (view.cutsLinks) {
    drawOverview(svg, site, {kSideLeft, 300, kSideLeft + kSideWidth, 620}, view, scale);
    top = 660;
  }
  drawSeriesChart(svg, site, {kSideLeft, top, kSideLeft + kSideWidth, top + 300});
  top += 300 + 50;
  drawWindRose(svg, {kSideLeft, top}, site.winds);
  top += kWindRoseHeight;
  const double height = std::max(kMapHeight, top + 20);
  std::ostringstream document;
  document << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << kWidth << "\" height=\""
           << height << "\" viewBox=\"0 0 " << kWidth << " " << height
           << "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
           << "<title>" << xmlEscape(site.jobTitle) << "</title>\n"
           << "<rect width=\"" << kWidth << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n"
           << svg.str() << "</svg>\n";
  return document.str();
}
