// Fuzzes the main input file, link section included. The met data file
// always answers with a header that matches the station record just read,
// so every input that gets past record 3 goes on to the later records.
//
// Whatever the program wrote to its intermediate files must read back: when
// the input was accepted, the week of the second intermediate file is read
// again in full, and an input error there is a finding.

#include <sstream>
#include <string>

#include "driver/run_state.h"
#include "fuzz_support.h"
#include "input/main_input_reader.h"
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

void readBackWeek(RunState& state) {
  FreeFormatReader& in = state.files.intermediate2;
  rewindIntermediate(state.files.intermediate2Out, in);
  for (int d = 1; d <= 7; ++d)
    for (int h = 1; h <= 24; ++h) {
      int year = -1, weekday = -1, hour = -1;
      float BKG = 0;
      in.read({FreeItem::integer(year), FreeItem::integer(weekday), FreeItem::integer(hour), FreeItem::real(BKG)});
      FUZZ_REQUIRE(year == state.startYear && weekday == d);
      for (int l = 1; l <= state.linkCount; ++l) in.read(linkRecordItems(state.links[l], state.linkHours[l]));
    }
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
  try {
    readBackWeek(run.state);
  } catch (const RunStop&) {
    __builtin_trap();  // the program could not read what it wrote
  }
  untilStop([&] { computeLinkGeometry(run.state); });
  return 0;
}
