#pragma once

// SOURCE_DATE_EPOCH, the reproducible-builds convention: a whole number of
// seconds after 1 January 1970 00:00:00 UTC that stands for every clock
// reading of the run, so that two runs of one deck write the same bytes.

#include <iosfwd>
#include <optional>

#include "core/clock.h"

// 31 December 9999 23:59:59 UTC, the last second the variable may name.
constexpr long long kLatestSourceDate = 253402300799;

// The UTC reading that the variable's value stands for; none when it is
// unset (null). A value that is not a whole number from 0 to
// kLatestSourceDate gives none and one warning line on `voice`.
std::optional<ClockReading> sourceDateReading(const char* value, std::ostream& voice);

// The run's clock: the fixed time of SOURCE_DATE_EPOCH when it holds one, the
// system clock otherwise.
ClockSource clockForRun(const char* sourceDateEpoch, std::ostream& voice);
