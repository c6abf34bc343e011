/*
 * Renders a site map as one HTML page with its style and script inline: the SVG map, a numbered
 * receptor list and a section with an hourly chart for each receptor. renderHtmlPage works out one
 * ceiling and step from the receptors' highest totals and hands them down, so that the charts can
 * be compared by eye. The calm-hour bands are written once under an id that each chart refers to,
 * which means bands and curves must share the same plot box and hour count. Ids of the form r1, r2
 * tie the list, the sections and the script together.
 */
#include "map/html_page.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "format/decimal_number.h"
#include "map/colour_scale.h"
#include "map/series_reduction.h"
#include "map/site_svg.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

constexpr double kChartWidth = 900, kChartHeight = 200;
// The plot is exactly kHourChartColumns wide, so a column number of the reduced series is also its
// distance from the left edge; the polyline relies on this and only shifts its points by
// kPlot.left.
const PixelBox kPlot{50, 12, 50 + kHourChartColumns, 166};
constexpr size_t kMarkedHours = 5;

constexpr const char* kStyle =
    "body{font-family:Helvetica,Arial,sans-serif;margin:16px 24px;color:#111827;max-width:1400px}"
    "h1{font-size:22px;margin:0 0 4px}h2{font-size:16px;margin:8px 0 4px}"
    ".map svg{width:100%;height:auto}ol.receptors{columns:3;font-size:14px}"
    "section{border-top:1px solid #d1d5db;padding:4px 0}section:target h2{background:#fef9c3}"
    "p{margin:4px 0;font-size:13px}.receptor.chosen circle{stroke:#2563eb;stroke-width:4}";

// Marks the receptor chosen from the list or a link on the map; the page
// needs it for nothing else.
constexpr const char* kScript =
    "function mark(){document.querySelectorAll('.receptor.chosen').forEach(e=>e.classList.remove('chosen'));"
    "const m=document.getElementById('map-'+location.hash.slice(1));if(m)m.classList.add('chosen');}"
    "addEventListener('hashchange',mark);mark();";

std::string when(const SeriesHour& h) {
  return "hour " + std::to_string(h.hour) + " of " + std::to_string(h.month) + "/" + std::to_string(h.day);
}

// The centre of an hour's slot, hence the added half: of 24 hours, the first lies 1/48 of the
// width from the left edge, in the middle of the band it would get if calm.
double xOf(size_t hour, size_t hours) { return kPlot.left + kPlot.width() * (hour + 0.5) / hours; }

// The calm hours once for every chart: runs of calm hours as shaded bands,
// those closer than a pixel drawn as one.
void writeCalmBands(std::ostream& html, const SiteMap& site) {
  html << "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs><g id=\"calm-hours\">";
  const size_t n = site.hours.size();
  // Starts as an empty band, which flush does not write. Both values lie left of the plot, so the
  // first calm hour is sure to open a new band.
  double bandLeft = -1, bandRight = -1;
  auto flush = [&] {
    if (bandRight > bandLeft)
      html << "<rect x=\"" << fixed(bandLeft, 1) << "\" y=\"" << sixDigitText(kPlot.top) << "\" width=\""
           << fixed(std::max(bandRight - bandLeft, 0.8), 1) << "\" height=\"" << sixDigitText(kPlot.height()) << "\"/>";
  };
  // Hours beyond the end of the calm list count as not calm.
  for (size_t i = 0; i < n && i < site.calm.size(); ++i) {
    if (!site.calm[i]) continue;
    const double left = kPlot.left + kPlot.width() * i / n, right = kPlot.left + kPlot.width() * (i + 1) / n;
    if (left > bandRight + 1) {
      flush();
      bandLeft = left;
    }
    bandRight = right;
  }
  // A band is otherwise written only when a later one opens, so the last one needs its own flush.
  flush();
  html << "</g></defs></svg>\n";
}

// The hours of a receptor with the highest totals, highest first (the earlier among equals).
std::vector<size_t> markedHours(const std::vector<double>& values) {
  // NaN totals are left out before sorting, because comparisons with NaN would break the ordering
  // the sort requires. A receptor without a total above zero gets an empty list.
  std::vector<size_t> order;
  for (size_t i = 0; i < values.size(); ++i)
    if (!std::isnan(values[i]) && values[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
  if (order.size() > kMarkedHours) order.resize(kMarkedHours);
  return order;
}

// The index r selects both the receptor and its entry in each hour's totals, so the two must be in
// the same order. The ceiling must be above zero, since heights are divided by it.
void writeChart(std::ostream& html, const SiteMap& site, size_t r, double ceiling, double step) {
  const size_t n = site.hours.size();
  std::vector<double> values;
  for (const SeriesHour& h : site.hours) values.push_back(h.totals[r]);
  // SVG y grows downwards, so zero lies on the bottom edge and anything above the ceiling is held
  // at the top edge. With a ceiling of 20, a total of 5 stands a quarter of the way up, at 127.5.
  auto yOf = [&](double v) { return kPlot.bottom - kPlot.height() * std::min(v, ceiling) / ceiling; };
  html << "<svg class=\"hours\" width=\"" << sixDigitText(kChartWidth) << "\" height=\"" << sixDigitText(kChartHeight)
       << "\" viewBox=\"0 0 " << sixDigitText(kChartWidth) << " " << sixDigitText(kChartHeight)
       << "\" role=\"img\" aria-label=\"hourly totals of " << xmlEscape(site.receptors[r].name)
       << "\">\n<use href=\"#calm-hours\" fill=\"#e5e7eb\"/>\n"
       << "<rect x=\"" << sixDigitText(kPlot.left) << "\" y=\"" << sixDigitText(kPlot.top) << "\" width=\""
       << sixDigitText(kPlot.width()) << "\" height=\"" << sixDigitText(kPlot.height())
       << "\" fill=\"none\" stroke=\"#9ca3af\"/>\n";
  // The extra half step lets the label at the ceiling appear even when repeated addition has
  // carried v slightly past it.
  for (double v = 0; v <= ceiling + step / 2; v += step)
    html << "<text x=\"" << sixDigitText(kPlot.left - 6) << "\" y=\"" << fixed(yOf(v) + 4, 1)
         << "\" font-size=\"10\" text-anchor=\"end\">" << fixed(v, step < 1 ? (step < 0.1 ? 2 : 1) : 0) << "</text>";
  html << "\n";
  drawDayTicks(html, site.hours, kPlot);
  // Columns counted from the plot's left edge, whole where they can be: the
  // points are most of the page.
  html << "<polyline transform=\"translate(" << sixDigitText(kPlot.left) << ",0)\" fill=\"none\" stroke=\"#b91c1c\" "
       << "stroke-width=\"1.2\" points=\"";
  for (const ReducedPoint& p : reduceToColumns(values, kHourChartColumns))
    html << (p.x == std::floor(p.x) ? std::to_string(static_cast<long>(p.x)) : fixed(p.x, 1)) << ","
         << fixed(yOf(p.value), 1) << " ";
  html << "\"/>\n";
  // The circles are placed from the full series, not the reduced one, so each stands at its own
  // hour and exact total.
  for (size_t i : markedHours(values))
    html << "<circle class=\"highest\" cx=\"" << fixed(xOf(i, n), 1) << "\" cy=\"" << fixed(yOf(values[i]), 1)
         << "\" r=\"3.5\" fill=\"#111827\"><title>" << fixed(values[i], 2) << " " << xmlEscape(site.unit) << " at "
         << when(site.hours[i]) << "</title></circle>";
  html << "\n</svg>\n";
}

// The section's id must match the link in the receptor list. The script puts "map-" in front of
// the same id to find the receptor on the map.
void writeReceptorSection(std::ostream& html, const SiteMap& site, size_t r, double ceiling, double step) {
  const MapReceptor& rec = site.receptors[r];
  html << "<section id=\"r" << r + 1 << "\"><h2>" << r + 1 << ". " << xmlEscape(rec.name) << "</h2>\n<p>Highest hourly total "
       << highestTotalText(rec) << " " << xmlEscape(site.unit) << "; calm hours shaded grey; the "
       << kMarkedHours << " highest hours marked: ";
  std::vector<double> values;
  for (const SeriesHour& h : site.hours) values.push_back(h.totals[r]);
  // writeChart makes the same selection from the same totals, so the hours named in the text are
  // the ones circled in the chart.
  const std::vector<size_t> marked = markedHours(values);
  for (size_t k = 0; k < marked.size(); ++k)
    html << (k ? "; " : "") << fixed(values[marked[k]], 2) << " at " << when(site.hours[marked[k]]);
  if (marked.empty()) html << "none above zero";
  html << ". <a href=\"#map\">Back to the map</a></p>\n";
  writeChart(html, site, r, ceiling, step);
  html << "</section>\n";
}

}  // namespace

std::string renderHtmlPage(const SiteMap& site) {
  // Works on a copy because the site is const and only this rendering of the map needs
  // receptorLinks switched on.
  SiteMap linked = site;
  linked.receptorLinks = true;
  std::string svg = renderSiteSvg(linked);
  svg.erase(0, svg.find("<svg"));  // the XML declaration has no place inside HTML

  double highest = 0;
  for (const MapReceptor& r : site.receptors) highest = std::max(highest, r.highest);
  // A highest total of 42 gives a step of 20 and a ceiling of 60. When no total is above zero, the
  // floor of 1e-9 still yields a positive step, and the ceiling takes that step, so the charts
  // never divide by zero.
  const double step = niceStep(std::max(highest, 1e-9));
  const double ceiling = std::max(step, std::ceil(highest / step - 1e-9) * step);

  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << xmlEscape(site.jobTitle)
       << "</title>\n<style>" << kStyle << "</style></head>\n<body>\n<h1>" << xmlEscape(site.jobTitle) << "</h1>\n<p>"
       << xmlEscape(site.runTitle) << "; " << site.hours.size() << " hours. Each receptor's hourly totals are below, "
       << "on one scale; choose a receptor on the map or in the list.</p>\n";
  // The ordered list counts from 1, in line with the r + 1 used for the links and section
  // headings.
  html << "<nav><h2>Receptors</h2><ol class=\"receptors\">\n";
  for (size_t r = 0; r < site.receptors.size(); ++r)
    html << "<li><a href=\"#r" << r + 1 << "\">" << xmlEscape(site.receptors[r].name) << "</a> "
         << receptorValueText(site.receptors[r]) << "</li>\n";
  html << "</ol></nav>\n<div class=\"map\" id=\"map\">\n" << svg << "</div>\n";
  writeCalmBands(html, site);
  for (size_t r = 0; r < site.receptors.size(); ++r) writeReceptorSection(html, site, r, ceiling, step);
  // Stands after the map because it calls mark() at once, to honour a receptor already named in
  // the page's address; the elements it looks up must exist by then.
  html << "<script>" << kScript << "</script>\n</body></html>\n";
  return html.str();
}
