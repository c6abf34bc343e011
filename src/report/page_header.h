#pragma once

struct RunState;

enum class HeaderVariant { Plain, LinkData };

// Takes the time of day of the start-up reading again from the run's clock
// (end of each pass); its date stays.
void rereadStartupTime(RunState& state);
// Takes the output-section reading; later headers carry it.
void startOutputSectionClock(RunState& state);

// First family. Plain: report, pageNumber + 1, blank control character on the
// report's very first header, form feed otherwise. LinkData: detailed link
// file, linkPageNumber + 1, always a form feed.
void writePageHeader(RunState& state, HeaderVariant variant = HeaderVariant::Plain);
// Second family (8-hour table continuation pages).
void writeShortPageHeader(RunState& state);
