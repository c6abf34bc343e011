// The wind rose of the side panel: hours by the sector the wind came from
// and by speed band, calm hours apart; and as drawn.

#include <gtest/gtest.h>

#include <sstream>

#include "map/wind_rose.h"
#include "test_text.h"

namespace {

TEST(WindRose, HoursBySectorAndBand) {
  struct Hour {
    double toward, speed;
    bool calm;
    int sector, band;  // -1: calm, in no petal
  };
  const Hour hours[] = {
      {0, 1.0, false, 8, 0},        // toward north: from the south; 1 m/s is not calm
      {90, 1.99, false, 12, 0},     // from the west
      {180, 2.0, false, 0, 1},      // from the north
      {191.24, 4.99, false, 0, 2},  // from 11.24: still north
      {191.25, 5.0, false, 1, 3},   // from 11.25: north-north-east
      {270, 8.0, false, 4, 4},      // from the east, 8 m/s and above
      {168.74, 30, false, 15, 4},   // from 348.74: north-north-west
      {168.75, 30, false, 0, 4},    // from 348.75, on the boundary: the sector clockwise of it
      {45, 0.99, true, -1, -1},     // calm
  };
  WindRoseHours winds;
  for (const Hour& h : hours) winds.add(h.toward, h.speed, h.calm);
  EXPECT_EQ(winds.hours, 9);
  EXPECT_EQ(winds.calmHours, 1);
  WindRoseHours::Table expected{};
  for (const Hour& h : hours)
    if (h.sector >= 0) expected[h.sector][h.band] += 1;
  EXPECT_EQ(winds.bySectorAndBand, expected);
}

TEST(WindRose, DrawsAPetalBandPerSpeedAndStatesTheCalmHours) {
  WindRoseHours winds;
  winds.read = true;
  for (int i = 0; i < 6; ++i) winds.add(180, 3.0, false);  // from the north, 3-5 m/s
  for (int i = 0; i < 2; ++i) winds.add(180, 9.0, false);  // from the north, 8 m/s and above
  winds.add(90, 1.5, false);                               // from the west
  winds.add(0, 0.5, true);
  std::ostringstream svg;
  drawWindRose(svg, {960, 640}, winds);
  const std::string text = svg.str();
  EXPECT_EQ(occurrences(text, "<path "), 3);
  EXPECT_NE(text.find(">1 of 10 hours (10.0%),</text>"), std::string::npos) << text;
  // Rings of 20 per cent up to the longest petal, 80 per cent of the hours.
  EXPECT_NE(text.find(">80%</text>"), std::string::npos) << text;
  EXPECT_EQ(text.find(">100%</text>"), std::string::npos) << text;

  std::ostringstream unread;
  drawWindRose(unread, {960, 640}, WindRoseHours{});
  EXPECT_NE(unread.str().find("could not be read"), std::string::npos);
}

}  // namespace
