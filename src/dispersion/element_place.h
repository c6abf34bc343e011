#pragma once

// Where an element lies for a receptor, inline, as the element walk asks it
// for every element. Kept out of element_plume.h, which the element kernels
// compiled for wider instruction sets include: an inline function of theirs
// could stand in for the baseline's copy.

#include <cmath>

#include "core/elementary_math.h"
#include "dispersion/element_plume.h"

// Whether alpha >= beta with beta = atan(w / m) in single precision. The
// arc tangent is taken only when w / m lies so near tan(alpha) that its
// rounding (or that of the quotient) could decide; elsewhere the order of the
// exact values decides, which the rounded beta cannot reverse.
inline bool alphaAtLeastBeta(const PlumeLink& link, float m) {
  if (m > link.mAlphaAbove) return true;
  if (m < link.mAlphaBelow) return false;
  return link.alphaD >= static_cast<double>(ownAtan(link.w / m));
}

// The element's place; false when it lies wholly downwind of the receptor
// (ElementOutcome::behind), which is all the element walk needs to know.
// Inline, as the walk takes it for every element.
inline bool placeElement(const PlumeLink& link, const PlumeReceptor& r, float e1, float e2, ElementPlace& place) {
  place.m = std::fabs(e2 - e1) * 0.5f;
  place.c = (e1 + e2) * 0.5f;
  place.chord = alphaAtLeastBeta(link, place.m) ? link.wOverSin : place.m / link.cosAlpha;
  // Downwind distance of the receptor from the element's centre, in double precision.
  const double c = place.c;
  place.x = static_cast<float>((c + r.pTan) * link.cosAlphaD);
  return !(place.x <= -place.chord);
}

// The element between e1 and e2 on the link axis u (positive upwind along the
// link), one element at a time: placeElement, then placedElementContribution.
ElementResult elementContribution(const PlumeHour& hour, const PlumeLink& link, const PlumeReceptor& receptor,
                                  float e1, float e2);
