#include "links/link_section_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "links/intermediate_records.h"
#include "links/link_messages.h"
#include "links/queue_model.h"

namespace {

std::string dayName(int weekday) {
  std::string name = weekdayName(weekday);
  return name.substr(0, name.find('.'));
}

void readWeekdayPatterns(RunState& state) {
  auto& p = state.weekdayPatterns;
  state.files.mainInput.read({FreeItem::integer(p[1]), FreeItem::integer(p[2]), FreeItem::integer(p[3]),
                              FreeItem::integer(p[4]), FreeItem::integer(p[5]), FreeItem::integer(p[6]),
                              FreeItem::integer(p[7])});
  state.patternCount = *std::max_element(p.begin() + 1, p.end());
  if (state.tier != 2) return;
  // A weekday without a pattern would leave the week of the second file short.
  for (int d = 1; d <= 7; ++d)
    if (p[d] <= 0)
      stopWithMessage(state.files, "The weekday pattern number of " + dayName(d) + " is " + std::to_string(p[d]) +
                                       ": every weekday needs a pattern number of 1 or more.");
}

void readRunTitleAndLinkCount(RunState& state) {
  state.files.mainInput.read({FreeItem::text(state.runTitle, kTitleLength), FreeItem::integer(state.linkCount)});
  if (state.linkCount > kMaxLinks) {
    writeMessageLayout(state.files,
                       "(' NUMBER OF LINKS INPUT = ',I4,'> MAXIMUM ALLOWED',' BY PROGRAM = ',I4,'.  PROGRAM IS "
                       "TERMINATED!')",
                       {state.linkCount, kMaxLinks});
    stopRun("NUMBER OF LINKS INPUT > MAXIMUM ALLOWED", "",
            "the main input gives " + std::to_string(state.linkCount) + " links; a run takes at most " +
                std::to_string(kMaxLinks));
  }
  // A count of 0 or less gives no links; kept as 0 so that every count
  // derived from it (continuation lines of the tables) is 0 too.
  if (state.linkCount < 0) state.linkCount = 0;
}

void readConstantLinkData(RunState& state, int i) {
  Link& link = state.links[i];
  FreeFormatReader& in = state.files.mainInput;
  int kind = 0;  // a null value leaves 0, refused below
  in.read({FreeItem::integer(link.linkNumber), FreeItem::integer(kind)});
  if (kind != 1 && kind != 2)
    stopWithMessage(state.files, "The link kind of " + linkName(link, i) + " is " + std::to_string(kind) +
                                     ": it must be 1 (free flow) or 2 (queue).");
  link.linkKind = static_cast<LinkKind>(kind);
  std::vector<FreeItem> items = {FreeItem::text(link.description, kNameLength),
                                 FreeItem::text(link.TYPE, 2),
                                 FreeItem::real(link.X1),
                                 FreeItem::real(link.Y1),
                                 FreeItem::real(link.X2),
                                 FreeItem::real(link.Y2),
                                 FreeItem::real(link.H),
                                 FreeItem::real(link.W)};
  if (isQueue(link)) items.push_back(FreeItem::integer(link.NLANES));
  in.read(items);
  link.inputLine = in.lineNumber();
  // The plume of an at-grade road or a bridge starts at the road's height:
  // below the ground it is almost surely a slip of the sign.
  if ((link.TYPE == "AG" || link.TYPE == "BR") && link.H < 0)
    state.files.voice.warn("negative height", in.fileName(), in.lineNumber(),
                           linkName(link, i) + " is of type " + link.TYPE + " with a negative height (" +
                               messageNumber(link.H) + "): a source below the ground");
  if (isQueue(link) && link.NLANES < 1)
    stopWithMessage(state.files, "Queue " + linkName(link, i) + " has " + std::to_string(link.NLANES) +
                                     " lanes: a queue link needs 1 lane or more.");
}

// Where a queue record came from, for messages: tier 1 has one hour, tier 2
// numbered patterns of 24 hours.
struct RecordPlace {
  int pattern = 0;  // 0 with tier 1
  int hour = 0;
  const std::vector<int>* lines = nullptr;  // the main input line of each link's record of the hour
};

// Main input lines of every link's record, hour by hour: [hour][link].
using RecordLines = std::vector<std::vector<int>>;

// Signal data of an active queue record (defaults applied) that the queue
// model could not turn into a queue.
std::string signalDataFault(const LinkHour& h) {
  if (h.cycleLength <= 0) return "cycle length " + std::to_string(h.cycleLength) + " must be greater than 0";
  if (h.redTime < 0 || h.redTime > h.cycleLength)
    return "red time " + std::to_string(h.redTime) + " must lie between 0 and the cycle length " +
           std::to_string(h.cycleLength);
  if (h.signalType < 1 || h.signalType > 3)
    return "signal type " + std::to_string(h.signalType) + " must be 1, 2 or 3";
  if (h.arrivalRate < 1 || h.arrivalRate > 5)
    return "arrival rate " + std::to_string(h.arrivalRate) + " must be 1 to 5";
  const float capacity = laneCapacity(h);
  if (capacity <= 0)
    return "lane capacity " + messageNumber(capacity) +
           " (saturation flow rate / cycle length x (green time - 2 - clearance lost time)) must be greater than 0";
  return "";
}

void checkQueueRecord(RunState& state, int i, const RecordPlace& place) {
  const LinkHour& h = state.linkHours[i];
  if (h.approachVol <= 0) return;  // hours without traffic often carry no signal data
  const std::string fault = signalDataFault(h);
  if (fault.empty()) return;
  std::string where = "queue " + linkName(state.links[i], i);
  if (place.pattern > 0)
    where += ", pattern " + std::to_string(place.pattern) + ", hour " + std::to_string(place.hour);
  const int line = place.lines != nullptr ? (*place.lines)[i] : 0;
  stopWithMessage(state.files, "Signal data of " + where + ": " + fault + ".",
                  placeOf(state.files.mainInput.fileName(), line));
}

// Reads one hour of the first intermediate file into the run state: its
// header and every link's record, queue records with their defaults.
void readBackHour(RunState& state, int& hour, float& BKG, const RecordPlace& place) {
  state.files.intermediate1.read({FreeItem::integer(hour), FreeItem::real(BKG)});
  for (int i = 1; i <= state.linkCount; ++i) {
    state.files.intermediate1.read(linkRecordItems(state.links[i], state.linkHours[i]));
    if (!isQueue(state.links[i])) continue;
    applyQueueDefaults(state.linkHours[i]);
    checkQueueRecord(state, i, place);
  }
}

// Traffic below zero takes pollution out of the air: almost surely a slip.
void warnOfNegativeTraffic(RunState& state, int i) {
  const FreeFormatReader& in = state.files.mainInput;
  const Link& link = state.links[i];
  const LinkHour& h = state.linkHours[i];
  const bool queue = isQueue(link);
  const float volume = queue ? static_cast<float>(h.approachVol) : h.VPH;
  const float factor = queue ? h.idleEmFac : h.EF;
  if (volume < 0)
    state.files.voice.warn("negative volume", in.fileName(), in.lineNumber(),
                           linkName(link, i) + " has a negative traffic volume (" + messageNumber(volume) + ")");
  if (factor < 0)
    state.files.voice.warn("negative emission factor", in.fileName(), in.lineNumber(),
                           linkName(link, i) + " has a negative emission factor (" + messageNumber(factor) + ")");
}

void writeLinkRecords(RunState& state, OutputFile& out) {
  for (int i = 1; i <= state.linkCount; ++i) writeLinkRecord(out, state.links[i], state.linkHours[i]);
}

// Tier 1: one hour holds for every hour of the week.
void writeTierOneFiles(RunState& state, int startYear2) {
  FileSet& files = state.files;
  int hour = 0;
  float BKG = 0;
  files.mainInput.read({FreeItem::integer(hour), FreeItem::real(BKG)});
  std::vector<int> lines(state.linkCount + 1, 0);
  for (int i = 1; i <= state.linkCount; ++i) {
    files.mainInput.read(linkRecordItems(state.links[i], state.linkHours[i]));
    lines[i] = files.mainInput.lineNumber();
    warnOfNegativeTraffic(state, i);
  }
  for (int h = 1; h <= 24; ++h) {
    writeFirstFileHeader(files.intermediate1Out, hour, BKG);
    writeLinkRecords(state, files.intermediate1Out);
  }
  rewindIntermediate(files.intermediate1Out, files.intermediate1);
  readBackHour(state, hour, BKG, RecordPlace{0, 0, &lines});
  for (int d = 1; d <= 7; ++d)
    for (int h = 1; h <= 24; ++h) {
      writeSecondFileHeader(files.intermediate2Out, startYear2, d, h, BKG);
      writeLinkRecords(state, files.intermediate2Out);
    }
}

[[noreturn]] void stopMissingPattern(RunState& state, int pattern) {
  stopWithMessage(state.files, "The main input file ends inside the hourly data of weekday pattern " +
                                   std::to_string(pattern) + ": the weekday patterns use patterns 1 to " +
                                   std::to_string(state.patternCount) + ".");
}

// Tier 2, first step: every pattern's 24 hours to the first file. Returns
// where each hour's link records stood in the main input.
RecordLines copyPatternsToFirstFile(RunState& state) {
  FileSet& files = state.files;
  RecordLines lines;
  // One header variable for every hour, so that a null value keeps the
  // value of the previous hour header (its background, for instance).
  int hour = 0;
  float BKG = 0;
  for (int p = 1; p <= state.patternCount; ++p)
    for (int h = 1; h <= 24; ++h) {
      if (!files.mainInput.tryRead({FreeItem::integer(hour), FreeItem::real(BKG)})) stopMissingPattern(state, p);
      writeFirstFileHeader(files.intermediate1Out, hour, BKG);
      std::vector<int>& hourLines = lines.emplace_back(state.linkCount + 1, 0);
      for (int i = 1; i <= state.linkCount; ++i) {
        if (!files.mainInput.tryRead(linkRecordItems(state.links[i], state.linkHours[i])))
          stopMissingPattern(state, p);
        hourLines[i] = files.mainInput.lineNumber();
        warnOfNegativeTraffic(state, i);
        writeLinkRecord(files.intermediate1Out, state.links[i], state.linkHours[i]);
      }
    }
  return lines;
}

// Tier 2, second step: each weekday gets the 24 hours of its pattern,
// found by reading the first file from its start.
void writeTierTwoWeek(RunState& state, int startYear2, const RecordLines& lines) {
  FileSet& files = state.files;
  for (int d = 1; d <= 7; ++d) {
    const int n = state.weekdayPatterns[d];
    rewindIntermediate(files.intermediate1Out, files.intermediate1);
    for (int p = 1; p <= n; ++p)
      for (int h = 1; h <= 24; ++h) {
        int hour = 0;
        float BKG = 0;
        readBackHour(state, hour, BKG, RecordPlace{p, h, &lines[24 * (p - 1) + h - 1]});
        if (p != n) continue;
        writeSecondFileHeader(files.intermediate2Out, startYear2, d, hour, BKG);
        writeLinkRecords(state, files.intermediate2Out);
      }
  }
}

void writeEndOfLinkSection(FileSet& files) {
  writeMessageBlock(files, [&](OutputFile& out) {
    writeBlankLine(out);
    writeFreeLine(out, {"  End of ETS processing subroutine."});
    writeBlankLine(out);
  });
}

}  // namespace

void readLinkSection(RunState& state, int startYear2, int startYear4) {
  state.weekdayOfDayOne = weekdayOfDayOne(startYear4);
  withStopPlace(state.files.mainInput, [&] {
    readWeekdayPatterns(state);
    readRunTitleAndLinkCount(state);
    for (int i = 1; i <= state.linkCount; ++i) readConstantLinkData(state, i);
    if (state.tier == 2) {
      writeTierTwoWeek(state, startYear2, copyPatternsToFirstFile(state));
    } else {
      writeTierOneFiles(state, startYear2);
    }
  });
  writeEndOfLinkSection(state.files);
}
