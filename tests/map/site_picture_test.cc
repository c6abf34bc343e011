// Drawing: colour scale, view, label placement and the SVG text.

#include <gtest/gtest.h>

#include "map/colour_scale.h"
#include "map/label_placement.h"
#include "map/map_view.h"
#include "map/shown_values.h"
#include "map/site_svg.h"
#include "map/svg_text.h"
#include "test_text.h"

namespace {

MapReceptor receptor(const char* name, float x, float y, double highest) {
  MapReceptor r;
  r.name = name;
  r.X = x;
  r.Y = y;
  r.highest = r.value = highest;
  return r;
}

// A crossing of two 800 m roads with receptors within 60 m of its middle.
SiteMap crossing() {
  SiteMap site;
  site.jobTitle = "Harbour Rd & Elm St <CO>";
  site.unit = "ppm";
  site.links = {{1, false, -400, -5, 400, -5, 11}, {2, true, -14, 5, -220, 5, 7}};
  site.receptors = {receptor("NE corner", 16, 16, 2.18), receptor("Kerb \"east\"", 60, 13, 2.48),
                    receptor("SW corner", -16, -16, 1.98)};
  site.highestReceptor = 1;
  for (int h = 1; h <= 3; ++h) site.hours.push_back({2024, 1, 15, h, 15, {1.0, h == 2 ? 2.48 : 1.5, 1.2}});
  return site;
}

}  // namespace

TEST(ColourScale, RoundBoundsHoldTheValuesAndDarkenUpward) {
  EXPECT_NEAR(niceStep(0.5), 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(niceStep(40), 10);
  const ColourScale scale = makeColourScale({1.98, 2.48, 2.18});
  EXPECT_NEAR(scale.lo, 1.8, 1e-12);
  EXPECT_NEAR(scale.hi, 2.6, 1e-12);
  EXPECT_EQ(colourAt(scale, 1.8), "#ffffcc");
  EXPECT_EQ(colourAt(scale, 2.6), "#800026");
  EXPECT_EQ(colourAt(scale, 99), "#800026");
  // A single value takes the darkest colour of a scale from zero.
  EXPECT_EQ(colourAt(makeColourScale({3.0}), 3.0), "#800026");
}

TEST(ColourScale, ADivergingScaleIsCentredOnZero) {
  const ColourScale scale = makeDivergingScale({-0.1, 0.3, 0.0});
  EXPECT_NEAR(scale.lo, -scale.hi, 1e-12);
  EXPECT_GE(scale.hi, 0.3);
  EXPECT_EQ(colourAt(scale, 0.0), "#f7f7f7");  // no change is white
  EXPECT_EQ(colourAt(scale, scale.hi), "#b2182b");
  EXPECT_EQ(colourAt(scale, scale.lo), "#2166ac");
}

TEST(MapView, ZoomsOnTheReceptorsWhenTheRoadsAreLong) {
  const PixelBox plot{0, 0, 900, 900};
  SiteMap site = crossing();
  const MapView zoomed = chooseMapView(site, plot, 190);
  EXPECT_TRUE(zoomed.cutsLinks);
  EXPECT_GT(zoomed.pixelsPerMetre, 4.0);
  // Short links: everything fits at once.
  site.links = {{1, false, -70, -5, 70, -5, 11}};
  const MapView whole = chooseMapView(site, plot, 190);
  EXPECT_FALSE(whole.cutsLinks);
  const Point end = whole.toPixels(70, -5);
  EXPECT_LE(end.x, plot.right);
  // North is up: a larger Y is higher on the page.
  EXPECT_LT(whole.toPixels(0, 10).y, whole.toPixels(0, 0).y);
}

TEST(LabelPlacer, MovesALabelThatWouldCoverAnother) {
  LabelPlacer placer({0, 0, 500, 500});
  const Point away{250, 250};
  const PixelBox first = placer.place(labelCandidates({300, 200}, 100, 16, 8, away));
  EXPECT_GT(first.left, 300);  // outward: right of and above the point
  EXPECT_LT(first.bottom, 200);
  const PixelBox second = placer.place(labelCandidates({300, 195}, 100, 16, 8, away));
  EXPECT_FALSE(second.overlaps(first));
}

TEST(SiteSvg, DrawsEveryLinkAndReceptorWithEscapedNames) {
  const std::string svg = renderSiteSvg(crossing());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(occurrences(svg, "<g class=\"link free-flow\""), 1);
  EXPECT_EQ(occurrences(svg, "<g class=\"link queue\""), 1);
  EXPECT_EQ(occurrences(svg, "<g class=\"receptor\""), 3);
  EXPECT_EQ(occurrences(svg, "class=\"overview-link\""), 2);  // the roads leave the zoomed map
  EXPECT_NE(svg.find("Harbour Rd &amp; Elm St &lt;CO&gt;"), std::string::npos);
  EXPECT_NE(svg.find("Kerb &quot;east&quot;  <tspan class=\"value\" font-weight=\"bold\">2.48</tspan>"),
            std::string::npos);
  EXPECT_NE(svg.find("Hourly total at Kerb &quot;east&quot; (ppm)"), std::string::npos);
  EXPECT_EQ(svg.find("\"east\""), std::string::npos);
  EXPECT_EQ(occurrences(svg, "<svg "), occurrences(svg, "</svg>"));
}

TEST(SiteSvg, NamesTheStatisticShownRingsReceptorsAboveTheLimitAndListsTheHighest) {
  SiteMap site = crossing();
  site.shown.name = "8h-1";
  site.shown.title = "8h-1: highest non-overlapping 8-hour average";
  site.receptors[0].value = 1.5;  // the statistic, not the highest hourly total
  site.receptors[0].label = "1.50";
  site.receptors[0].when = "hour 19 of 2024-01-18";
  setLimit(site, 2.0);
  const std::string svg = renderSiteSvg(site);
  // Too long for one line of the panel: the title, then what it is of.
  EXPECT_NE(svg.find(">8h-1: highest non-overlapping 8-hour average</text>\n<text x=\"960\" y=\"143\" "
                     "font-size=\"14\" font-weight=\"bold\">at each receptor (ppm)</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("<title>Harbour Rd &amp; Elm St &lt;CO&gt;: 8h-1: highest"), std::string::npos);
  EXPECT_NE(svg.find("black mark: the limit of 2.00 ppm; ringed: 1 receptor above it"), std::string::npos);
  EXPECT_EQ(occurrences(svg, "class=\"over-limit\""), 1);  // 2.48 only
  // The table: highest first, with the value as printed and its hour.
  const size_t first = svg.find("1. Kerb &quot;east&quot;"), second = svg.find("2. SW corner"),
               third = svg.find("3. NE corner");
  EXPECT_TRUE(first < second && second < third && third != std::string::npos);
  EXPECT_NE(svg.find(">1.50</text><text x=\"1240\" y=\"", first), std::string::npos);
  EXPECT_NE(svg.find(">hour 19 of 2024-01-18</text>", third), std::string::npos);
}

TEST(SvgText, EscapesAndFormats) {
  EXPECT_EQ(xmlEscape("a<b>&'\""), "a&lt;b&gt;&amp;&apos;&quot;");
  EXPECT_EQ(fixed(2.475, 2), "2.48");  // 2.475 is stored a little above
  EXPECT_EQ(fixed(-0.01, 1), "0.0");
  EXPECT_EQ(fixed(-0.5, 1), "-0.5");
}
