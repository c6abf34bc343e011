#pragma once

// The clock behind the DATE and TIME of the page headers: the system's local
// time by default, or one fixed time (SOURCE_DATE_EPOCH, or a test's own).

#include <functional>

#include "core/report_state.h"

// Gives a reading each time it is called; the year is reduced to two digits.
using ClockSource = std::function<ClockReading()>;

// The system clock now, in local time.
ClockReading systemClockReading();

// The UTC date and time a number of seconds after 1 January 1970 00:00:00
// UTC (0 to the end of year 9999).
ClockReading utcReading(long long seconds);

// A source whose every reading is the same.
ClockSource fixedClock(const ClockReading& reading);
