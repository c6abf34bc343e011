/*
 * Writes the hourly work-file records and lists a link record's fields for reading. The write
 * functions pair a fixed layout with its values and pass both to writeRecord, which measures each
 * value as text and builds a wider layout for that one record if needed. writeLinkRecord and
 * linkRecordItems share one field order, so a change to either must be made in both.
 */
#include "links/intermediate_records.h"

#include <stdexcept>
#include <string>

#include "format/decimal_number.h"

namespace {

// Each layout is parsed at its first use, inside the run's stop path.
const RecordLayout& firstHeaderLayout() {
  static const RecordLayout layout("(5X,I3,2X,F7.2)");
  return layout;
}
const RecordLayout& secondHeaderLayout() {
  static const RecordLayout layout("(3I3,F6.2)");
  return layout;
}
const RecordLayout& freeFlowLayout() {
  // 2F9.2 counts as two fields, so this layout takes three values.
  static const RecordLayout layout("(1X,I4,2F9.2)");
  return layout;
}
const RecordLayout& queueLayout() {
  static const RecordLayout layout("(1X,I4,1X,2(I5,5X),F5.1,I5,F7.2,1X,I4,1X,I1,1X,I1)");
  return layout;
}

// The value's text without padding, with the field's decimals.
std::string plainText(const RecordField& field, const LayoutValue& value) {
  if (field.kind == 'I') return std::to_string(value.integer);
  std::string text = fixedPointText(value.real, field.decimals);
  // Counted up to 63 characters: a longer value (1e56 and up) overflows its
  // widened field, which then shows asterisks.
  if (text.size() > 63) text.resize(63);
  return text;
}

std::string fieldItem(char kind, int width, int decimals) {
  std::string item = kind + std::to_string(width);
  if (kind == 'F') item += "." + std::to_string(decimals);
  return item;
}

}  // namespace

void writeRecord(OutputFile& out, const RecordLayout& layout, const LayoutValues& values) {
  // The loop below indexes values by field, so the counts must agree.
  if (values.size() != layout.fields.size())
    throw std::logic_error("the work-file record " + std::string(layout.text) + " was given " +
                           std::to_string(values.size()) + " values");
  std::string widened;
  bool anyWidened = false;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    const RecordField& field = layout.fields[i];
    const int needed = static_cast<int>(plainText(field, values[i]).size());
    // A blank before the field, or the start of the line, keeps it apart from what precedes.
    const bool separated = field.blanksBefore > 0 || i == 0;
    // An exact fit needs a blank before it: in an F9.2 right after another field, 12345.67 (8
    // characters) fits, but 123456.78 (9) would run into its neighbour.
    const bool fits = needed < field.width || (needed == field.width && separated);
    int blanks = field.blanksBefore;
    int width = field.width;
    if (!fits) {
      anyWidened = true;
      width = needed;
      if (!separated) blanks = 1;
    }
    // Built for every record but used only if some field was widened. Link 5 with 123456.78 and
    // 1.50 gives (1X,I4,1X,F9.2,F9.2).
    widened += widened.empty() ? '(' : ',';
    if (blanks > 0) widened += std::to_string(blanks) + "X,";
    widened += fieldItem(field.kind, width, field.decimals);
  }
  if (anyWidened) widened += ')';
  writeLayout(out, anyWidened ? std::string_view(widened) : layout.text, values);
}

void writeFirstFileHeader(OutputFile& out, int hour, float BKG) {
  writeRecord(out, firstHeaderLayout(), {hour, BKG});
}

void writeSecondFileHeader(OutputFile& out, int year, int weekday, int hour, float BKG) {
  writeRecord(out, secondHeaderLayout(), {year, weekday, hour, BKG});
}

void writeLinkRecord(OutputFile& out, const Link& link, const LinkHour& h) {
  if (isQueue(link)) {
    writeRecord(out, queueLayout(),
                {link.linkNumber, h.cycleLength, h.redTime, h.clearanceLostTime, h.approachVol, h.idleEmFac,
                 h.saturationFlowRate, h.signalType, h.arrivalRate});
  } else {
    writeRecord(out, freeFlowLayout(), {link.linkNumber, h.VPH, h.EF});
  }
}

// The order must match queueLayout and freeFlowLayout, since the items carry no field names.
std::vector<FreeItem> linkRecordItems(Link& link, LinkHour& h) {
  if (isQueue(link)) {
    return {FreeItem::integer(link.linkNumber),        FreeItem::integer(h.cycleLength),
            FreeItem::integer(h.redTime),              FreeItem::real(h.clearanceLostTime),
            FreeItem::integer(h.approachVol),          FreeItem::real(h.idleEmFac),
            FreeItem::integer(h.saturationFlowRate),   FreeItem::integer(h.signalType),
            FreeItem::integer(h.arrivalRate)};
  }
  return {FreeItem::integer(link.linkNumber), FreeItem::real(h.VPH), FreeItem::real(h.EF)};
}

// Only an exact zero is replaced; any other value, even a negative one, stays as read.
void applyQueueDefaults(LinkHour& h) {
  if (h.saturationFlowRate == 0) h.saturationFlowRate = kDefaultSaturationFlowRate;
  if (h.signalType == 0) h.signalType = kDefaultSignalType;
  if (h.arrivalRate == 0) h.arrivalRate = kDefaultArrivalRate;
}
