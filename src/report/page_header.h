#pragma once

struct RunState;
struct ClockReading;

enum class HeaderVariant { Plain, LinkData };

ClockReading readClock();  // year reduced to two digits
// Re-reads the time of day of the start-up reading (end of each pass).
void rereadStartupTime(RunState& state);
// Takes the output-section reading; later headers carry it.
void startOutputSectionClock(RunState& state);

// First family. Plain: report, pageNumber + 1, blank control character on the
// report's very first header, form feed otherwise. LinkData: detailed link
// file, linkPageNumber + 1, always a form feed.
void writePageHeader(RunState& state, HeaderVariant variant = HeaderVariant::Plain);
// Second family (8-hour table continuation pages).
void writeShortPageHeader(RunState& state);
