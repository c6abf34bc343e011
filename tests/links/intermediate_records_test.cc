/*
 * Checks that the records of the intermediate files are written with exact columns and that link
 * records can be read back unchanged. Each link case goes through writeLinkRecord into a string,
 * which is compared with the expected line and then read by FreeFormatReader through the items of
 * linkRecordItems. The file headers are checked for their text only.
 */
#include "links/intermediate_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

struct LinkRecordCase {
  const char* name;
  LinkKind linkKind;
  int linkNumber;
  LinkHour hour;
  const char* line;  // as written, without its line end
};

// Sets just the two values a free-flow record carries; the others keep their defaults, which the
// comparison after reading back relies on.
LinkHour freeFlow(float VPH, float EF) {
  LinkHour hour;
  hour.VPH = VPH;
  hour.EF = EF;
  return hour;
}

LinkHour queue(int cycle, int red, float clearance, int volume, float idle, int saturation, int signal,
               int arrival) {
  LinkHour hour;
  hour.cycleLength = cycle, hour.redTime = red, hour.clearanceLostTime = clearance, hour.approachVol = volume;
  hour.idleEmFac = idle, hour.saturationFlowRate = saturation, hour.signalType = signal, hour.arrivalRate = arrival;
  return hour;
}

class LinkRecords : public ::testing::TestWithParam<LinkRecordCase> {};

// A record is written with its layout, widened only where a value needs it,
// and reads back as the values written.
TEST_P(LinkRecords, AreWrittenWithTheirLayoutAndReadBackAsWritten) {
  const LinkRecordCase& c = GetParam();
  Link link;
  link.linkKind = c.linkKind;
  link.linkNumber = c.linkNumber;
  std::ostringstream written;
  OutputFile out{&written, "tarnk.tm2"};
  writeLinkRecord(out, link, c.hour);
  EXPECT_EQ(written.str(), std::string(c.line) + "\r\n");

  std::istringstream in(written.str());
  FreeFormatReader file(in, "tarnk.tm2");
  Link readLink;
  // The record does not contain the link's kind, so it must be set before the items to read are
  // chosen.
  readLink.linkKind = c.linkKind;
  LinkHour readHour;
  file.read(linkRecordItems(readLink, readHour));
  EXPECT_EQ(readLink.linkNumber, c.linkNumber);
  // Compares the whole structure, so a read that changed a field belonging to the other kind of
  // link would fail as well.
  EXPECT_EQ(std::memcmp(&readHour, &c.hour, sizeof(LinkHour)), 0) << "the hour's values differ";
}

// Free-format reading needs a blank between numbers: without the extra one, link 7 with volume
// 123456.50 would run together as 7123456.50.
INSTANTIATE_TEST_SUITE_P(Intermediate, LinkRecords, ::testing::Values(
    LinkRecordCase{"FreeFlow", LinkKind::FreeFlow, 7, freeFlow(1500, 2.5f), "    7  1500.00     2.50"},
    // A volume that just fills its field gets a blank before it.
    LinkRecordCase{"FreeFlowVolumeFillingItsField", LinkKind::FreeFlow, 7,
                   freeFlow(123456.5f, -2.25f), "    7 123456.50    -2.25"},
    LinkRecordCase{"FreeFlowWideLinkNumber", LinkKind::FreeFlow, 123456, freeFlow(10, 1),
                   " 123456    10.00     1.00"},
    LinkRecordCase{"Queue", LinkKind::Queue, 12, queue(90, 40, 2, 900, 10, 1600, 1, 3),
                   "   12    90        40       2.0  900  10.00 1600 1 3"},
    LinkRecordCase{"QueueWideVolumeSaturationFlowRateAndSignalType", LinkKind::Queue, 12,
                   queue(90, 40, 2, 123456, 10, 16000, 12, 3),
                   "   12    90        40       2.0 123456  10.00 16000 12 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// In the second file 2.50 sits in six columns. 1234.50 needs seven, so it is written in full with
// a blank before it and stays apart from hour 24.
TEST(WorkFileHeaders, AreWidenedLikeTheLinkRecords) {
  std::ostringstream written;
  OutputFile out{&written, "tarnk.tm1"};
  writeFirstFileHeader(out, 5, 1.5f);
  writeFirstFileHeader(out, 1234, 12345.25f);
  writeSecondFileHeader(out, 5, 3, 24, 2.5f);
  writeSecondFileHeader(out, 5, 3, 24, 1234.5f);
  EXPECT_EQ(written.str(),
            "       5     1.50\r\n"
            "     1234  12345.25\r\n"
            "  5  3 24  2.50\r\n"
            "  5  3 24 1234.50\r\n");
}

}  // namespace
