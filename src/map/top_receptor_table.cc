/*
 * Draws a ranked table of up to five receptors as SVG text: rank and name, value, and the time or
 * comparison text. The ranking comes from highestReceptors as indices into the site's receptors.
 * The columns stand at fixed distances from the left edge, so long names are shortened before they
 * are written. The returned bottom lets the caller place the next piece.
 */
#include "format/decimal_number.h"
#include "map/shown_values.h"
#include "map/svg_parts.h"
#include "map/svg_text.h"

namespace {

constexpr double kRowHeight = 18;
constexpr double kNameRoom = 210;  // pixels for "1. " and the name

// The name, cut with an ellipsis where it would run into the value.
std::string fittedName(const std::string& name) {
  // The name is measured with the dots even when it needs none. At 12 pixels a character counts
  // 6.24, so 33 characters fit in 210; rank and dots take 6 and leave 27 for the name. A name of
  // 28 is therefore cut to 27 and given the dots, and one of 27 stays as it is.
  std::string cut = name;
  while (cut.size() > 1 && textWidth("5. " + cut + "...", 12) > kNameRoom) cut.pop_back();
  return cut.size() == name.size() ? name : cut + "...";
}

}  // namespace

double drawTopReceptorTable(std::ostream& svg, Point at, double width, const SiteMap& site) {
  const std::vector<size_t> top = highestReceptors(site, 5);
  svg << "<g class=\"top-receptors\">\n<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(at.y)
      << "\" font-size=\"14\" font-weight=\"bold\">"
      << (site.shown.change ? "Five largest increases" : "Five highest receptors") << " (" << xmlEscape(site.unit)
      << ")</text>\n";
  // Values are anchored at their right end, so their decimals line up; the last column starts 10
  // pixels further on.
  const double valueRight = at.x + 270, whenLeft = at.x + 280;
  double y = at.y + 20;
  svg << "<text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(y)
      << "\" font-size=\"11\" fill=\"#4b5563\">Receptor</text>"
      << "<text x=\"" << sixDigitText(valueRight) << "\" y=\"" << sixDigitText(y)
      << "\" font-size=\"11\" fill=\"#4b5563\" text-anchor=\"end\">" << xmlEscape(site.shown.name)
      << "</text><text x=\"" << sixDigitText(whenLeft) << "\" y=\"" << sixDigitText(y)
      << "\" font-size=\"11\" fill=\"#4b5563\">" << (site.shown.change ? "A to B" : "when") << "</text>\n";
  svg << "<line x1=\"" << sixDigitText(at.x) << "\" y1=\"" << sixDigitText(y + 5) << "\" x2=\""
      << sixDigitText(at.x + width) << "\" y2=\"" << sixDigitText(y + 5) << "\" stroke=\"#d1d5db\"/>\n";
  for (size_t rank = 0; rank < top.size(); ++rank) {
    const MapReceptor& r = site.receptors[top[rank]];
    y += kRowHeight;
    svg << "<g class=\"top-receptor\"><text x=\"" << sixDigitText(at.x) << "\" y=\"" << sixDigitText(y)
        << "\" font-size=\"12\">" << rank + 1 << ". " << xmlEscape(fittedName(r.name)) << "</text><text x=\""
        << sixDigitText(valueRight) << "\" y=\"" << sixDigitText(y)
        << "\" font-size=\"12\" font-weight=\"bold\" text-anchor=\"end\">" << receptorValueText(r)
        << "</text><text x=\"" << sixDigitText(whenLeft) << "\" y=\"" << sixDigitText(y)
        << "\" font-size=\"10\" fill=\"#4b5563\">" << xmlEscape(r.when) << "</text></g>\n";
  }
  svg << "</g>\n";
  // y is the baseline of the last row: with five rows the result is at.y + 20 + 90 + 6.
  return y + 6;
}
