/*
 * Draws the hourly totals of one receptor, the one at site.highestReceptor, as an SVG line chart.
 * drawSeriesChart picks a rounded ceiling for the value axis, then writes the frame, the value
 * lines, the day ticks from drawDayTicks, the curve and a marked peak. SVG paints in the order
 * written, so the curve and its mark lie over the grid. Hours without a number count as the
 * ceiling when drawn but give way to real values when the peak is sought.
 */
#include <algorithm>
#include <cmath>

#include "format/decimal_number.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

constexpr double kAxisLeft = 46;  // room for the value labels
constexpr double kAxisBottom = 34;
constexpr double kTitleRoom = 36;

}  // namespace

void drawDayTicks(std::ostream& svg, const std::vector<SeriesHour>& hours, const PixelBox& area) {
  std::vector<size_t> firsts;
  for (size_t i = 0; i < hours.size(); ++i)
    if (i == 0 || hours[i].julianDay != hours[i - 1].julianDay) firsts.push_back(i);
  // Rounds up so that at most seven days are labelled: 10 days give (10 + 6) / 7 = 2, hence ticks
  // at days 0, 2, 4, 6 and 8.
  const size_t every = std::max<size_t>(1, (firsts.size() + 6) / 7);
  for (size_t k = 0; k < firsts.size(); k += every) {
    // The tick stands at the left edge of the day's first hour, while the curve's points stand in
    // the middle of theirs.
    const double x = area.left + area.width() * firsts[k] / hours.size();
    const SeriesHour& h = hours[firsts[k]];
    svg << "<line x1=\"" << fixed(x, 1) << "\" y1=\"" << sixDigitText(area.top) << "\" x2=\"" << fixed(x, 1)
        << "\" y2=\"" << sixDigitText(area.bottom + 4) << "\" stroke=\"#d1d5db\"/>\n<text x=\"" << fixed(x + 2, 1)
        << "\" y=\"" << sixDigitText(area.bottom + 16) << "\" font-size=\"10\">" << h.month << "/" << h.day
        << "</text>\n";
  }
}

void drawSeriesChart(std::ostream& svg, const SiteMap& site, const PixelBox& box) {
  // showChange sets highestReceptor to -1, which leaves the chart out of a comparison picture.
  if (site.highestReceptor < 0 || site.hours.empty()) return;
  const MapReceptor& top = site.receptors[site.highestReceptor];
  const PixelBox area{box.left + kAxisLeft, box.top + kTitleRoom, box.right - 8, box.bottom - kAxisBottom};
  std::vector<double> values;
  for (const SeriesHour& h : site.hours) values.push_back(h.totals[site.highestReceptor]);
  // A run of zero totals still needs a ceiling above zero, because heights are divided by it.
  const double highest = std::max(top.highest, 1e-9);
  const double step = niceStep(highest);
  // The next whole step up: 7.3 with step 2 gives 8. The small subtraction stops rounding noise
  // just above a whole quotient from adding an empty step.
  const double ceiling = std::ceil(highest / step - 1e-9) * step;

  svg << "<g class=\"series-chart\">\n<text x=\"" << sixDigitText(box.left) << "\" y=\"" << sixDigitText(box.top + 12)
      << "\" font-size=\"14\" font-weight=\"bold\">Hourly total at " << xmlEscape(top.name) << " ("
      << xmlEscape(site.unit) << ")</text>\n";
  svg << "<text x=\"" << sixDigitText(box.left) << "\" y=\"" << sixDigitText(box.top + 12 + 15)
      << "\" font-size=\"11\" fill=\"#4b5563\">the receptor with the highest hourly total of the run</text>\n";
  svg << "<rect x=\"" << sixDigitText(area.left) << "\" y=\"" << sixDigitText(area.top) << "\" width=\""
      << sixDigitText(area.width()) << "\" height=\"" << sixDigitText(area.height())
      << "\" fill=\"#ffffff\" stroke=\"#9ca3af\"/>\n";
  // Half a step of slack keeps the top line when the repeated additions drift slightly past the
  // ceiling.
  for (double v = 0; v <= ceiling + step / 2; v += step) {
    const double y = area.bottom - area.height() * v / ceiling;
    svg << "<line x1=\"" << sixDigitText(area.left - 4) << "\" y1=\"" << fixed(y, 1) << "\" x2=\""
        << sixDigitText(area.right) << "\" y2=\"" << fixed(y, 1) << "\" stroke=\"#e5e7eb\"/>\n<text x=\""
        << sixDigitText(area.left - 6) << "\" y=\"" << fixed(y + 4, 1) << "\" font-size=\"10\" text-anchor=\"end\">"
        << fixed(v, step < 1 ? (step < 0.1 ? 2 : 1) : 0) << "</text>\n";
  }
  drawDayTicks(svg, site.hours, area);
  svg << "<polyline fill=\"none\" stroke=\"#b91c1c\" stroke-width=\"1.5\" points=\"";
  size_t peak = 0;  // the first hour with the highest total
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] > values[peak] || std::isnan(values[peak])) peak = i;
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = std::isnan(values[i]) ? ceiling : values[i];  // asterisks: drawn at the top
    svg << fixed(area.left + area.width() * (i + 0.5) / values.size(), 1) << ","
        << fixed(area.bottom - area.height() * std::min(v, ceiling) / ceiling, 1) << " ";
  }
  svg << "\"/>\n";
  // Same formulas as for the curve, so that the circle sits on it.
  const double px = area.left + area.width() * (peak + 0.5) / values.size();
  const double peakValue = std::isnan(values[peak]) ? ceiling : std::min(values[peak], ceiling);
  const double py = area.bottom - area.height() * peakValue / ceiling;
  const SeriesHour& h = site.hours[peak];
  svg << "<circle cx=\"" << fixed(px, 1) << "\" cy=\"" << fixed(py, 1) << "\" r=\"3.5\" fill=\"#b91c1c\"/>\n"
      << "<text class=\"peak\" x=\"" << fixed(std::min(px + 6, area.right - 150), 1) << "\" y=\""
      << fixed(std::max(py - 6, area.top + 12), 1) << "\" font-size=\"11\">" << highestTotalText(top) << " at hour "
      << h.hour << " of " << h.month << "/" << h.day << "</text>\n";
  svg << "<text x=\"" << sixDigitText(area.left) << "\" y=\"" << sixDigitText(box.bottom - 2)
      << "\" font-size=\"10\" fill=\"#4b5563\">hour ending, by day (month/day)</text>\n</g>\n";
}
