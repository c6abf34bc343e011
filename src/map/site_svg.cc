#include "map/site_svg.h"

#include <sstream>

#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

constexpr double kWidth = 1400, kHeight = 1000;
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
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << kWidth << "\" height=\""
      << kHeight << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
      << "<title>" << xmlEscape(site.jobTitle) << "</title>\n"
      << "<rect width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"#ffffff\"/>\n";
  drawHeading(svg, site);
  const ColourScale scale = makeColourScale(receptorValues(site));
  const MapView view = chooseMapView(site, kMapPlot, kLabelMargin);
  drawMapPanel(svg, site, view, scale);
  drawLegend(svg, {kSideLeft, 126}, kSideWidth - 20, scale, site);
  drawLinkKey(svg, {kSideLeft, 222});
  double chartTop = 290;
  if (view.cutsLinks) {
    drawOverview(svg, site, {kSideLeft, 300, kSideLeft + kSideWidth, 620}, view, scale);
    chartTop = 660;
  }
  drawSeriesChart(svg, site, {kSideLeft, chartTop, kSideLeft + kSideWidth, chartTop + 300});
  svg << "</svg>\n";
  return svg.str();
}
