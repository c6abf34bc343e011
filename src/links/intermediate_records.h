#pragma once

#include <string_view>
#include <vector>

#include "core/link_records.h"
#include "format/free_format_reader.h"
#include "format/layout_writer.h"

// The records of the two intermediate files. Each record is written with its
// layout; a value that would fill its field with no blank before it, or
// overflow it, is written after one blank with the columns it needs, so that
// every record reads back as the values written.

// First intermediate file: hour as read and background.
void writeFirstFileHeader(OutputFile& out, int hour, float BKG);
// Second intermediate file: two-digit start year, weekday, hour, background.
void writeSecondFileHeader(OutputFile& out, int year, int weekday, int hour, float BKG);
// A link's hourly record: the queue form for queue links, the free-flow form otherwise.
void writeLinkRecord(OutputFile& out, const Link& link, const LinkHour& hour);

// Items of a link's hourly record, in record order (the same forms are read
// from the main input file and from both intermediate files).
std::vector<FreeItem> linkRecordItems(Link& link, LinkHour& hour);

// Values a queue record takes when it is read back from the first file:
// saturation flow rate 0 -> 1600, signal type 0 -> 1, arrival rate 0 -> 3.
void applyQueueDefaults(LinkHour& hour);

// A work-file record layout and its data fields, read from the layout itself.
struct RecordLayout {
  explicit RecordLayout(std::string_view text) : text(text), fields(recordFields(text)) {}
  std::string_view text;
  std::vector<RecordField> fields;
};

// Writes values with the layout when each fits its field; otherwise with the
// same fields, widened where a value needs it (see above).
void writeRecord(OutputFile& out, const RecordLayout& layout, const LayoutValues& values);
