// Drawing: colour scale, view, label placement and the SVG text.

#include <gtest/gtest.h>

#include "map/colour_scale.h"
#include "map/label_placement.h"
#include "map/map_view.h"
#include "map/site_svg.h"
#include "map/svg_text.h"
#include "test_text.h"

namespace {

// A crossing of two 800 m roads with receptors within 60 m of its middle.
SiteMap crossing() {
  SiteMap site;
  site.jobTitle = "Harbour Rd & Elm St <CO>";
  site.unit = "ppm";
  site.links = {{1, false, -400, -5, 400, -5, 11}, {2, true, -14, 5, -220, 5, 7}};
  site.receptors = {{"NE corner", 16, 16, 2.18}, {"Kerb \"east\"", 60, 13, 2.48}, {"SW corner", -16, -16, 1.98}};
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

TEST(SvgText, EscapesAndFormats) {
  EXPECT_EQ(xmlEscape("a<b>&'\""), "a&lt;b&gt;&amp;&apos;&quot;");
  EXPECT_EQ(fixed(2.475, 2), "2.48");  // 2.475 is stored a little above
  EXPECT_EQ(fixed(-0.01, 1), "0.0");
  EXPECT_EQ(fixed(-0.5, 1), "-0.5");
}
