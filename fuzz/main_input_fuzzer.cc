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

#include "driver/run_state.h"
#include "fuzz_support.h"
#include "input/calendar.h"
#include "input/main_input_reader.h"
#include "links/hourly_link_reader.h"
#include "links/intermediate_records.h"
#include "links/link_geometry.h"
#include "fuzz_run.h"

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

// Reads the second intermediate file straight through, hour after hour, the
// way the hour loop walks it (the first week skipped up to the run's first
// weekday, a rewind after every seventh day), into its own copies of the
// link tables. The hour loop reads the same hours through its week cache;
// both must give the same values, bit for bit, every hour.
class PlainWeekReader {
 public:
  PlainWeekReader(const RunState& state, std::string text)
      : text_(std::move(text)),
        in_(text_),
        file_(in_, "tarnk.tm2"),
        links_(state.links.begin(), state.links.end()),
        hours_(state.linkHours.begin(), state.linkHours.end()),
        linkCount_(state.linkCount),
        year_(state.linkHeaderYear),
        weekday_(state.linkHeaderWeekday),
        hour_(state.linkHeaderHour),
        BKG_(state.BKG) {}

  void rewind() {
    in_.clear();
    in_.seekg(0);
    file_.rewind();
  }
  // The year and weekday of an hour header are the program's own; the hour
  // is the one the main input gave.
  void readHour(int expectedYear, int expectedWeekday) {
    file_.read({FreeItem::integer(year_), FreeItem::integer(weekday_), FreeItem::integer(hour_), FreeItem::real(BKG_)});
    FUZZ_REQUIRE(year_ == expectedYear && weekday_ == expectedWeekday);
    for (int l = 1; l <= linkCount_; ++l) file_.read(linkRecordItems(links_[l], hours_[l]));
  }
  int hour() const { return hour_; }
  void requireSameAs(const RunState& state) const {
    FUZZ_REQUIRE(sameBits(BKG_, state.BKG) && hour_ == state.linkHeaderHour && weekday_ == state.linkHeaderWeekday);
    for (int l = 1; l <= linkCount_; ++l) {
      LinkHour mine = hours_[l], theirs = state.linkHours[l];
      mine.linkActive = theirs.linkActive = 0;
      FUZZ_REQUIRE(links_[l].linkNumber == state.links[l].linkNumber && sameBits(mine, theirs));
    }
  }
  // The same change made to both sides between hours: items that a null
  // value leaves alone then differ from the kept hour, and the cache must
  // parse that hour again.
  static void nudge(int& year, float& BKG, Link& link, LinkHour& hour) {
    year += 1, BKG += 1.0f;
    link.linkNumber += 1;
    hour.VPH += 1.0f, hour.cycleLength += 1;
  }
  void nudge(RunState& state) {
    nudge(year_, BKG_, links_[1], hours_[1]);
    nudge(state.linkHeaderYear, state.BKG, state.links[1], state.linkHours[1]);
  }

 private:
  template <typename T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  std::string text_;
  std::istringstream in_;
  FreeFormatReader file_;
  std::vector<Link> links_;
  std::vector<LinkHour> hours_;
  int linkCount_;
  int year_, weekday_, hour_;
  float BKG_;
};

// One pass of the hour loop over `days` days, link data only. False when
// the pass stopped, as it must, at the date check of its first hour: the
// main input numbered the hours of a weekday otherwise than 1, 2, ...
bool readLinkPass(RunState& state, PlainWeekReader& plain, int days, int& hoursRead) {
  rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
  plain.rewind();
  const int startWeekday = weekdayOf(state.weekdayOfDayOne, state.startJulian);
  for (int skipped = 0; skipped < (startWeekday - 1) * 24; ++skipped) plain.readHour(state.startYear, 1 + skipped / 24);
  beginLinkPass(state);
  int weekday = startWeekday - 1;
  for (int day = state.startJulian; day < state.startJulian + days; ++day) {
    if (++weekday == 8) weekday = 1, plain.rewind();
    beginLinkDay(state);
    for (int hour = 1; hour <= 24; ++hour) {
      plain.readHour(state.startYear, weekday);
      const bool dateCheckFails = day == state.startJulian && hour == 1 && plain.hour() != 1;
      try {
        readLinkHour(state, day, hour);
      } catch (const RunStop&) {
        FUZZ_REQUIRE(dateCheckFails);
        return false;
      }
      FUZZ_REQUIRE(!dateCheckFails);
      plain.requireSameAs(state);
      if (state.linkCount >= 1 && ++hoursRead % 7 == 0) plain.nudge(state);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun& run = FuzzRun::reset();
  MatchingMetHeader header(run.state);
  std::istream met(&header);
  run.state.files.metData = FreeFormatReader(met, "tarnk.met", &run.state.files);
  run.setMainInput(bytesToText(data, size));

  bool accepted = false;
  untilStop([&] { accepted = readMainInput(run.state); });
  if (!accepted) return 0;
  FUZZ_REQUIRE(run.state.linkCount <= kMaxLinks && run.state.receptorCount <= kMaxReceptors);
  // What the program wrote it must read back: an input error here is a finding.
  try {
    PlainWeekReader plain(run.state, run.intermediate2.str());
    int hoursRead = 0;
    if (readLinkPass(run.state, plain, 9, hoursRead)) readLinkPass(run.state, plain, 2, hoursRead);
  } catch (const RunStop&) {
    __builtin_trap();
  }
  untilStop([&] { computeLinkGeometry(run.state); });
  return 0;
}
