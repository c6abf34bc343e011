#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/link_kind.h"
#include "core/signal_items.h"
#include "format/free_format_reader.h"

// One road link: constant data read from the link section, geometry derived
// once, and the queue results of the last queue computation.
struct Link {
  int linkNumber = 0;
  LinkKind linkKind = LinkKind::FreeFlow;
  std::string description;   // 40 characters
  std::string TYPE;          // 2 characters, case-sensitive
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // metres after the geometry step
  float H = 0, W = 0;
  int NLANES = 0;
  int inputLine = 0;  // line of its description in the main input file, for the voice
  // Geometry
  double LENGTH = 0;       // queue links: the hour's queue length
  double inputLength = 0;  // never changed after the geometry step
  float BRG = 0;
  float sin180 = 0, cos180 = 0, sin270 = 0, cos270 = 0;
  float sin360 = 0, cos360 = 0, sinBrg = 0, cosBrg = 0;
  // Queue results, kept until the link's next computation
  float VC = 0;
  float QUEUE = 0;
  // Whether the queue was cut to the link's length; none before the first computation.
  std::optional<bool> queueTruncated;
  float redRatio = 0;
};

inline bool isQueue(const Link& link) { return link.linkKind == LinkKind::Queue; }

// One hour of one link's variable data: a queue link's signal items, and
// the traffic and emission factor.
struct LinkHour : SignalItems<float> {
  float VPH = 0;  // queue links: set by the queue model
  float EF = 0;
  int linkActive = 0;
};

// The hours of the second intermediate file kept in memory as they are first
// read. The file is read cyclically, a week at a time, in every pass; a later
// read of a kept hour takes its values from here instead of parsing the text
// again (see links/link_week_cache.h).
struct LinkWeekCache {
  static constexpr int kWeekHours = 7 * 24;
  static constexpr int kMaxItems = 9;  // a queue record
  // One record as read: the bits of its items in record order (each an int
  // or a float), and the items that kept the value they had before the read
  // (a null value may have left them untouched).
  struct Record {
    std::array<std::uint32_t, kMaxItems> bits{};
    std::uint16_t unchanged = 0;
  };
  // Items of each record of an hour, bound to the run state once:
  // [0] the hour header, [l] link l.
  std::vector<std::vector<FreeItem>> items;
  // The same items' places in one run, record after record, for the replay:
  // record r's items start at targets[firstTarget[r]].
  std::vector<void*> targets;
  std::vector<std::size_t> firstTarget;
  // kWeekHours x items.size() records, hour after hour; sized once.
  std::vector<Record> records;
  // The reader's line number at the start of each kept hour and after the last one.
  std::array<int, kWeekHours + 1> lineAt{};
  int hoursKept = 0;       // hours 0 .. hoursKept - 1 of the file are kept
  int position = 0;        // hour of the file read next (0: weekday 1, hour 1)
  bool replaying = false;  // the hour being read comes from memory
  std::string skippedLine;
};
