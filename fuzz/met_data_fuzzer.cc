// Fuzzes the met data file: the header check, then the hourly reads of a
// two-day run (1 and 2 January 1996), as the hour loop makes them.

#include "core/run_state.h"
#include "input/met_reader.h"
#include "fuzz_run.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun& run = FuzzRun::reset();
  FuzzRun::ResetAtEnd resetAtEnd;
  RunState& s = run.state;
  s.surfaceStationId = 12345;
  s.surfaceYear = 96;
  s.upperAirStationId = 67890;
  s.upperAirYear = 96;
  s.startYear = 96;
  s.startJulian = 1;
  s.endJulian = 2;
  s.useUrbanMixing = size % 2 == 1;  // both mixing-height choices get their share
  run.setMet(bytesToText(data, size));

  untilStop([&] {
    checkMetHeader(s);
    for (int day = s.startJulian; day <= s.endJulian; ++day)
      for (int hour = 1; hour <= 24; ++hour) {
        readMetHour(s, day, hour);
        const MetHour& m = s.met;
        FUZZ_REQUIRE(m.julianDay == day && m.hour == hour);
        FUZZ_REQUIRE(m.stabilityClass <= (s.useUrbanMixing ? 4 : 6));
        FUZZ_REQUIRE(m.windSpeed >= 1.0f);  // a calm hour's speed becomes 1.0
      }
  });
  return 0;
}
