#pragma once

#include <vector>

#include "core/link_records.h"

struct RunState;

// Reading the second intermediate file through its cache (LinkWeekCache).
// An hour read for the first time is parsed from the file and kept; a kept
// hour is replayed from memory. A replayed item gets the value a new parse
// would give: an item that kept its old value at the first read (a null
// value would) is replayed only while it still holds that value; otherwise
// the hour is parsed from the file again, which first catches up with the
// hours replayed since the file was last rewound.

// Binds the items of each record of an hour to the cache ([0] the hour
// header, [l] link l). The cache keeps an item as one 32-bit word, so it
// takes integer and real items only, at most LinkWeekCache::kMaxItems to a
// record; any other is a fault of the program (std::logic_error, which the
// run reports as an internal error).
void bindWeekItems(LinkWeekCache& cache, std::vector<std::vector<FreeItem>> items);

// Binds the cache to the run's links (once) and puts it on the file's first
// hour; the file itself must be at its start.
void startLinkWeek(RunState& state);

// An hour is read as startWeekHour, takeWeekRecord for the header (record 0)
// and for each link in order, then finishWeekHour.
void startWeekHour(LinkWeekCache& cache, FreeFormatReader& file);
void takeWeekRecord(LinkWeekCache& cache, FreeFormatReader& file, int record);
void finishWeekHour(LinkWeekCache& cache, const FreeFormatReader& file);
