#pragma once

#include "format/layout_writer.h"

struct Link;
struct RunState;

// The first pages of the report: run period, options, site constants,
// stations, link constants and receptors. Stops the run (report only) on a
// MODE other than C/P or a rural/urban switch other than R/U. Sets
// state.backgroundWord and leaves the page's line count in linesOnPage.
void writeInputEcho(RunState& state);

// A length as the echo and the detailed link file print it: metres, or feet
// when the feet flag is 1 (single-precision product).
float shownLength(const RunState& state, float metres);
// The same for a link length held in double precision (double product).
double shownLinkLength(const RunState& state, double metres);

// The values a link's row opens with, in the echo and in the detailed link
// file alike: number, description, X1, Y1, X2, Y2, length, bearing and type.
LayoutValues linkRowOpening(const RunState& state, const Link& link);
