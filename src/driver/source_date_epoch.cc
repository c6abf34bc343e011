/*
 * Chooses the run's clock from the variable's text: a valid number of seconds fixes it, while an
 * unset or rejected value leaves the system clock.
 */
#include "driver/source_date_epoch.h"

#include <cctype>
#include <ostream>
#include <string_view>

#include "core/visible_text.h"

std::optional<ClockReading> sourceDateReading(const char* value, std::ostream& voice) {
  if (value == nullptr) return std::nullopt;
  const std::string_view text = value;
  long long seconds = 0;
  bool valid = !text.empty();
  for (char c : text) {
    if (!valid) break;
    // Tests the limit before multiplying, so seconds cannot overflow. After 25340230079 a 9 is
    // accepted, as (253402300799 - 9) / 10 is 25340230079; after 25340230080 even a 0 is refused.
    // Signs and spaces fail the digit test.
    valid = std::isdigit(static_cast<unsigned char>(c)) && seconds <= (kLatestSourceDate - (c - '0')) / 10;
    if (valid) seconds = seconds * 10 + (c - '0');
  }
  if (valid) return utcReading(seconds);
  // Said to the person on standard error only; the run goes on as if unset.
  voice << "tarnwick: warning: SOURCE_DATE_EPOCH is set to '" << visibleText(text)
        << "', which is not a whole number of seconds from 0 to " << kLatestSourceDate
        << "; the page headers show the system clock's date and time instead.\n";
  return std::nullopt;
}

ClockSource clockForRun(const char* sourceDateEpoch, std::ostream& voice) {
  if (auto reading = sourceDateReading(sourceDateEpoch, voice)) return fixedClock(*reading);
  return systemClockReading;
}
