/*
 * Settles an element wholly downwind of its receptor from geometry alone, before any spread or
 * exponential is computed.
 */
#include "dispersion/element_place.h"

ElementResult elementContribution(const PlumeHour& hour, const PlumeLink& link, const PlumeReceptor& r, float e1,
                                  float e2) {
  ElementPlace place;
  if (!placeElement(link, r, e1, e2, place)) return {ElementOutcome::behind, 0};
  return placedElementContribution(hour, link, r, place);
}
