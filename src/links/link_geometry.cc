#include "links/link_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/elementary_math.h"
#include "core/messages.h"
#include "core/precise_math.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "links/link_messages.h"

namespace {

constexpr float kRadiansPerDegree = 0.0174532924f;

void scaleToMetres(Link& link, float scale) {
  link.W *= scale;
  link.X1 *= scale;
  link.Y1 *= scale;
  link.X2 *= scale;
  link.Y2 *= scale;
  link.H *= scale;
}

// Single-precision differences and root; the length is kept in double.
double linkLength(const Link& link) {
  const float dx = link.X2 - link.X1;
  const float dy = link.Y2 - link.Y1;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

// Coordinates that overflow single precision once scaled, and lengths or
// receptor distances whose squares overflow it, would leave the receptors'
// positions along the link not a number, and their element walks without end.
void checkCoordinatesAreFinite(FileSet& files, const Link& link, int position, float scale) {
  const std::pair<const char*, float> coordinates[] = {
      {"X1", link.X1}, {"Y1", link.Y1}, {"X2", link.X2}, {"Y2", link.Y2}};
  for (const auto& [name, value] : coordinates)
    if (!std::isfinite(value))
      stopWithMessage(files, "The coordinate " + std::string(name) + " of " + linkName(link, position) +
                                 " works out as " + messageNumber(value) + " m with the coordinate scale " +
                                 messageNumber(scale) + ": link coordinates must be finite numbers.");
}

void checkLengthIsFinite(FileSet& files, const Link& link, int position) {
  if (std::isfinite(link.LENGTH)) return;
  stopWithMessage(files, "The length of " + linkName(link, position) + " works out as " +
                             messageNumber(static_cast<float>(link.LENGTH)) +
                             " m: its end points must lie less than about 1.8e19 m apart.");
}

// The receptor set-up squares these distances in single precision.
void checkReceptorDistances(RunState& state, const Link& link, int position) {
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& receptor = state.receptors[r];
    const std::pair<float, float> ends[] = {{link.X1, link.Y1}, {link.X2, link.Y2}};
    for (int end = 1; end <= 2; ++end) {
      const float dx = receptor.X - ends[end - 1].first;
      const float dy = receptor.Y - ends[end - 1].second;
      const float squared = dx * dx + dy * dy;
      if (std::isfinite(squared)) continue;
      stopWithMessage(state.files, "The squared distance from receptor " + std::to_string(r) + " to end " +
                                       std::to_string(end) + " of " + linkName(link, position) + " works out as " +
                                       messageNumber(squared) +
                                       " m2: receptors must lie less than about 1.8e19 m from every link end.");
    }
  }
}

[[noreturn]] void stopWithLayout(FileSet& files, std::string_view layout, std::string_view reason,
                                 std::string said) {
  writeMessageLayout(files, layout);
  stopRun(reason, "", std::move(said));
}

void checkLink(FileSet& files, const Link& link, int position) {
  if (link.LENGTH < static_cast<double>(link.W))
    stopWithLayout(files,
                   "(1X,/,/,'PROGRAM RUN TERMINATED',/,/,/,' * * LINK LENGTH MUST BE GREATER THAN OR EQUAL TO LINK "
                   "WIDTH.')",
                   "LINK LENGTH MUST BE GREATER THAN OR EQUAL TO LINK WIDTH.",
                   linkName(link, position) + " is " + messageNumber(static_cast<float>(link.LENGTH)) +
                       " m long, shorter than its width of " + messageNumber(link.W) + " m");
  if (std::fabs(link.H) > 10.0f)
    stopWithLayout(files, "(1X,/,/,'PROGRAM RUN TERMINATED',/,/,/,' * * SOURCE MUST BE WITHIN 10 METERS OF DATUM.')",
                   "SOURCE MUST BE WITHIN 10 METERS OF DATUM.",
                   linkName(link, position) + " has a height of " + messageNumber(link.H) +
                       " m: a source must lie within 10 m of the datum");
  // A link without width would never advance the line-source walk; one
  // without length has no bearing.
  if (link.LENGTH == 0)
    stopWithMessage(files, "The end points of " + linkName(link, position) + " coincide: a link must have a length.");
  if (link.W <= 0)
    stopWithMessage(files, "The width of " + linkName(link, position) + " is " + messageNumber(link.W) +
                               " m: a link must be wider than 0 m.");
}

// Compass bearing from the first end point to the second, clockwise from
// north, 0 to 360 with north as 360.
float linkBearing(const Link& link) {
  const double dx = static_cast<float>(link.X2 - link.X1);
  const double dy = static_cast<float>(link.Y2 - link.Y1);
  const double r = std::min(1.0, std::fabs(dx) / link.LENGTH);
  float b = static_cast<float>(preciseAcos(r) * 57.295784);  // angle from the X axis, 0 to 90
  if (dx > 0 && dy >= 0)
    b = 90 - b;
  else if (dx >= 0 && dy < 0)
    b = 90 + b;
  else if (dx < 0 && dy <= 0)
    b = 270 - b;
  else if (dx <= 0 && dy > 0)
    b = 270 + b;
  return b;
}

void storeAnglePairs(Link& link) {
  const float a180 = (180 - link.BRG) * kRadiansPerDegree;
  const float a270 = (270 - link.BRG) * kRadiansPerDegree;
  const float a360 = (360 - link.BRG) * kRadiansPerDegree;
  const float aBrg = link.BRG * kRadiansPerDegree;
  link.sin180 = ownSin(a180);
  link.cos180 = ownCos(a180);
  link.sin270 = ownSin(a270);
  link.cos270 = ownCos(a270);
  link.sin360 = ownSin(a360);
  link.cos360 = ownCos(a360);
  link.sinBrg = ownSin(aBrg);
  link.cosBrg = ownCos(aBrg);
}

// A receptor nearer a free-flow link's centre line than half its width,
// and within its length, stands on the road, in the mixing zone: a place
// the line-source model does not describe.
void warnOfReceptorsOnTheRoad(RunState& state, const Link& link, int position) {
  if (isQueue(link)) return;
  const double dx = static_cast<double>(link.X2) - link.X1;
  const double dy = static_cast<double>(link.Y2) - link.Y1;
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& receptor = state.receptors[r];
    const double rx = static_cast<double>(receptor.X) - link.X1;
    const double ry = static_cast<double>(receptor.Y) - link.Y1;
    const double along = (rx * dx + ry * dy) / link.LENGTH;
    const double across = std::fabs(rx * dy - ry * dx) / link.LENGTH;
    if (along < 0 || along > link.LENGTH || !(across < link.W / 2.0)) continue;
    std::string name = receptor.name;
    name.erase(name.find_last_not_of(' ') + 1);
    state.files.voice.warn("receptor on the road", state.files.mainInput.fileName(), receptor.inputLine,
                           "receptor " + std::to_string(r) + " '" + name + "' lies inside the mixing zone of " +
                               linkName(link, position) + ", " + messageNumber(static_cast<float>(across)) +
                               " m from its centre line (half its width is " + messageNumber(link.W / 2) + " m)");
  }
}

// How far beyond a link's mixing zone a receptor below its source is
// warned of. Within it the element plume's vertical spread is still about
// its initial spread of a few metres, and the settling and deposition terms
// are evaluated out of the range they were fitted for; beyond it they fade.
constexpr double kNearSourceDistance = 10.0;

// With settling or deposition on, a receptor below a link's source (or by a
// depressed or fill section, where the receptor's height is taken from the
// road) and close to the link can receive hourly values no one should
// believe. The first such receptor is named, the others counted.
void warnOfReceptorsBelowTheSource(RunState& state, const Link& link, int position) {
  if (state.VS == 0 && state.VD == 0) return;
  if (isQueue(link)) return;
  const bool roadLevel = link.TYPE == "DP" || link.TYPE == "FL";
  const double dx = static_cast<double>(link.X2) - link.X1;
  const double dy = static_cast<double>(link.Y2) - link.Y1;
  const double reach = link.W / 2.0 + kNearSourceDistance;
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& receptor = state.receptors[r];
    if (!roadLevel && !(receptor.Z < link.H)) continue;
    const double rx = static_cast<double>(receptor.X) - link.X1;
    const double ry = static_cast<double>(receptor.Y) - link.Y1;
    const double along = std::clamp((rx * dx + ry * dy) / link.LENGTH, 0.0, static_cast<double>(link.LENGTH));
    const double distance = std::hypot(rx - along * dx / link.LENGTH, ry - along * dy / link.LENGTH);
    if (!(distance <= reach)) continue;
    std::string name = receptor.name;
    name.erase(name.find_last_not_of(' ') + 1);
    state.files.voice.warn("receptor below a source", state.files.mainInput.fileName(), receptor.inputLine,
                           "receptor " + std::to_string(r) + " '" + name + "' lies " +
                               messageNumber(static_cast<float>(distance)) + " m from the centre line of " +
                               linkName(link, position) +
                               (roadLevel ? ", a depressed or fill section," : ", below its source,") +
                               " with settling or deposition on: its hourly values may be far too high or low");
  }
}

}  // namespace

void computeLinkGeometry(RunState& state) {
  for (int i = 1; i <= state.linkCount; ++i) {
    Link& link = state.links[i];
    try {
      scaleToMetres(link, state.coordinateScale);
      checkCoordinatesAreFinite(state.files, link, i, state.coordinateScale);
      link.LENGTH = linkLength(link);
      link.inputLength = link.LENGTH;
      checkLengthIsFinite(state.files, link, i);
      checkLink(state.files, link, i);
      checkReceptorDistances(state, link, i);
    } catch (RunStop& stop) {  // the link's own line, read long ago
      if (stop.place.empty()) stop.place = placeOf(state.files.mainInput.fileName(), link.inputLine);
      throw;
    }
    warnOfReceptorsOnTheRoad(state, link, i);
    warnOfReceptorsBelowTheSource(state, link, i);
    link.BRG = linkBearing(link);
    storeAnglePairs(link);
  }
}
