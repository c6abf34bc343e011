// Fuzzes the main input file, link section included. The met data file
// always answers with a header that matches the station record just read,
// so every input that gets past record 3 goes on to the later records.
//
// Whatever the program wrote to its intermediate files must read back: when
// the input was accepted, the link data of two passes of the hour loop are
// read through the week cache and compared, hour by hour, with a plain
// reading of the file; an input error there is a finding.

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "core/run_state.h"
#include "driver/run_driver.h"
#include "fuzz_run.h"
#include "fuzz_support.h"
#include "links/hourly_link_reader.h"
#include "links/intermediate_records.h"
#include "links/link_geometry.h"

namespace {

// The met header, made from the station record when it is first read.
class MatchingMetHeader : public std::streambuf {
 public:
  explicit MatchingMetHeader(const RunState& state) : state_(state) {}

 protected:
  int_type underflow() override {
    if (made_) return traits_type::eof();
    made_ = true;
    header_ = std::to_string(state_.surfaceStationId) + " " + std::to_string(state_.surfaceYear) + " " +
              std::to_string(state_.upperAirStationId) + " " + std::to_string(state_.upperAirYear) + "\n";
    setg(header_.data(), header_.data(), header_.data() + header_.size());
    return traits_type::to_int_type(header_[0]);
  }

 private:
  const RunState& state_;
  std::string header_;
  bool made_ = false;
};

// The week of the second intermediate file read straight through once,
// every hour kept: what a plain parse of each hour gives.
class PlainWeek {
 public:
  PlainWeek(const RunState& state, const std::string& text) : linkCount_(state.linkCount) {
    std::istringstream in(text);
    FreeFormatReader file(in, "tarnk.tm2");
    // Read into copies of the link tables, as the hour loop reads into the
    // run's: fields that are not items of a record keep their values.
    std::vector<Link> links(state.links.begin(), state.links.begin() + linkCount_ + 1);
    std::vector<LinkHour> linkHours(state.linkHours.begin(), state.linkHours.begin() + linkCount_ + 1);
    hours_.resize(LinkWeekCache::kWeekHours);
    for (int h = 0; h < LinkWeekCache::kWeekHours; ++h) {
      Hour& kept = hours_[h];
      file.read({FreeItem::integer(kept.year), FreeItem::integer(kept.weekday), FreeItem::integer(kept.hour),
                 FreeItem::real(kept.BKG)});
      // The year and weekday of an hour header are the program's own; the
      // hour is the one the main input gave.
      FUZZ_REQUIRE(kept.year == state.startYear && kept.weekday == 1 + h / 24);
      for (int l = 1; l <= linkCount_; ++l) {
        file.read(linkRecordItems(links[l], linkHours[l]));
        kept.linkNumbers.push_back(links[l].linkNumber);
        kept.links.push_back(linkHours[l]);
        kept.links.back().linkActive = 0;
      }
    }
  }

  int hourNumber(int weekday, int hour) const { return at(weekday, hour).hour; }

  void requireSameAs(const RunState& state, int weekday, int hour) const {
    const Hour& kept = at(weekday, hour);
    FUZZ_REQUIRE(sameBits(kept.BKG, state.BKG) && kept.year == state.linkHeaderYear &&
                 kept.weekday == state.linkHeaderWeekday && kept.hour == state.linkHeaderHour);
    for (int l = 1; l <= linkCount_; ++l) {
      LinkHour theirs = state.linkHours[l];
      theirs.linkActive = 0;
      FUZZ_REQUIRE(kept.linkNumbers[l - 1] == state.links[l].linkNumber && sameBits(kept.links[l - 1], theirs));
    }
  }

 private:
  struct Hour {
    int year = 0, weekday = 0, hour = 0;
    float BKG = 0;
    std::vector<int> linkNumbers;
    std::vector<LinkHour> links;  // linkActive left 0
  };
  const Hour& at(int weekday, int hour) const { return hours_[24 * (weekday - 1) + hour - 1]; }
  template <typename T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  int linkCount_;
  std::vector<Hour> hours_;
};

// A change made between hours to values the next read must replace: the
// week cache sees that a kept hour's items were changed and parses that
// hour from the file again.
void nudge(RunState& state) {
  state.linkHeaderYear += 1, state.BKG += 1.0f;
  state.links[1].linkNumber += 1;
  if (isQueue(state.links[1]))
    state.linkHours[1].cycleLength += 1;
  else
    state.linkHours[1].VPH += 1.0f;
}

// One pass of the hour loop over `days` days, link data only, each hour
// compared with the plain week. False when the pass stopped, as it must, at
// the date check of its first hour: the main input numbered the hours of a
// weekday otherwise than 1, 2, ...
bool readLinkPass(RunState& state, const PlainWeek& plain, int days, int& hoursRead) {
  rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
  beginLinkPass(state);
  int weekday = weekdayOf(state.weekdayOfDayOne, state.startJulian) - 1;
  for (int day = state.startJulian; day < state.startJulian + days; ++day) {
    if (++weekday == 8) weekday = 1;
    beginLinkDay(state);
    for (int hour = 1; hour <= 24; ++hour) {
      const bool dateCheckFails = day == state.startJulian && hour == 1 && plain.hourNumber(weekday, hour) != 1;
      try {
        readLinkHour(state, day, hour);
      } catch (const RunStop&) {
        FUZZ_REQUIRE(dateCheckFails);
        return false;
      }
      FUZZ_REQUIRE(!dateCheckFails);
      plain.requireSameAs(state, weekday, hour);
      if (state.linkCount >= 1 && ++hoursRead % 7 == 0) nudge(state);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun& run = FuzzRun::reset();
  FuzzRun::ResetAtEnd resetAtEnd;
  MatchingMetHeader header(run.state);
  std::istream met(&header);
  run.state.files.metData = run.state.files.reader(met, "tarnk.met");
  run.setMainInput(bytesToText(data, size));

  bool accepted = false;
  untilStop([&] { accepted = readRunInput(run.state); });
  if (!accepted) return 0;
  FUZZ_REQUIRE(run.state.linkCount <= kMaxLinks && run.state.receptorCount <= kMaxReceptors);
  // What the program wrote it must read back: an input error here is a finding.
  try {
    const PlainWeek plain(run.state, run.intermediate2.str());
    int hoursRead = 0;
    if (readLinkPass(run.state, plain, 9, hoursRead)) readLinkPass(run.state, plain, 2, hoursRead);
  } catch (const RunStop&) {
    __builtin_trap();
  }
  untilStop([&] { computeLinkGeometry(run.state); });
  return 0;
}
