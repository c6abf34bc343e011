/*
 * Turns a finished Deck into the texts of its files and writes them. The three text functions work
 * in memory only, and writeDeckFolder stores their results beside the met text. A link's or
 * receptor's number is its position plus one, both in the main input file and in the site key, so
 * the order of those vectors is what ties the files together. Values are not checked here; they
 * are expected to be valid by the time the deck arrives.
 */
#include "deck/deck_writer.h"

#include <cerrno>
#include <cstring>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "deck/deck_error.h"

namespace {

// A text item in apostrophes; an apostrophe inside is doubled.
std::string quoted(const std::string& text) {
  // For example St John's becomes 'St John''s'.
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Always keeps the given number of decimals, so 2.5 with two decimals gives 2.50. snprintf stops
// at the end of the buffer.
std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// A setting as the user gave it: the shortest digits that give the value back.
std::string plain(double value) {
  char buffer[64];
  // to_chars adds no terminating zero, so result.ptr marks where the text ends. A point is added
  // to whole values, so 108 is written as "108." and still reads as a real number; 0.1 and 1e+30
  // stay as they are.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".";
  return text;
}

// Requires hour.links to run parallel to deck.links, with an entry for each link; fillHours builds
// it in that order.
void writeHour(std::ostream& out, const Deck& deck, const DeckHour& hour) {
  out << hour.hour << ' ' << fixed(hour.background, 2) << '\n';
  for (std::size_t i = 0; i < deck.links.size(); ++i) {
    const LinkHourValues& v = hour.links[i];
    out << i + 1;
    // The link's kind decides the shape of the record: eight signal items for a queue link, volume
    // and emission factor for the others. It must agree with the kind written in the link's own
    // record.
    if (deck.links[i].kind == LinkKind::Queue) {
      const SignalData& d = v.signal;
      out << ' ' << d.cycleLength << ' ' << d.redTime << ' ' << fixed(d.clearanceLostTime, 1) << ' '
          << d.approachVol << ' ' << fixed(d.idleEmFac, 2) << ' ' << d.saturationFlowRate << ' ' << d.signalType
          << ' ' << d.arrivalRate << '\n';
    } else {
      out << ' ' << fixed(v.VPH, 2) << ' ' << fixed(v.EF, 2) << '\n';
    }
  }
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  // Cleared first so that a value left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  // Binary mode keeps each line end a single '\n' on every platform. An existing file is replaced.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffered text, so a full disk may show only now; the test must come after
  // it.
  out.close();
  if (!out) throw DeckError("cannot write " + path.string() + (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
}

}  // namespace

// The records follow a fixed order, and each count stands before the records it counts: receptors
// on the first line, links on the run title's line.
std::string mainInputText(const Deck& deck) {
  const RunSettings& s = deck.settings;
  std::ostringstream out;
  out << quoted(s.jobTitle) << ' ' << plain(s.ATIM) << ' ' << plain(s.Z0) << ' ' << plain(s.VS) << ' ' << plain(s.VD)
      << ' ' << deck.receptors.size() << " 1.0 0\n";
  out << s.start.month << ' ' << s.start.day << ' ' << s.start.year << ' ' << s.end.month << ' ' << s.end.day << ' '
      << s.end.year << '\n';
  out << deck.stations[0] << ' ' << deck.stations[1] << ' ' << deck.stations[2] << ' ' << deck.stations[3] << '\n';
  out << (s.linkContributions ? 1 : 0) << ' ' << (s.includeBackground ? 1 : 0) << ' ' << quoted(std::string(1, s.ruralUrban))
      << '\n';
  for (const DeckReceptor& r : deck.receptors)
    out << quoted(r.name) << ' ' << fixed(r.at.x, 2) << ' ' << fixed(r.at.y, 2) << ' ' << fixed(r.Z, 2) << '\n';
  out << deck.tier << ' ' << s.mode;
  // The item is left out, not written as zero, when no molecular weight was given.
  if (s.molecularWeight) out << ' ' << plain(*s.molecularWeight);
  out << '\n';
  // Seven items, one for each weekday. Outside tier 2 there is a single pattern, so each day gets
  // 1 whatever the settings hold.
  for (int d = 0; d < 7; ++d) out << (d ? " " : "") << (deck.tier == 2 ? s.weekdayPatterns[d] : 1);
  out << '\n';
  out << quoted(s.runTitle) << ' ' << deck.links.size() << '\n';
  for (std::size_t i = 0; i < deck.links.size(); ++i) {
    const DeckLink& link = deck.links[i];
    out << i + 1 << ' ' << static_cast<int>(link.kind) << '\n';
    out << quoted(link.name) << ' ' << quoted(link.TYPE) << ' ' << fixed(link.first.x, 2) << ' '
        << fixed(link.first.y, 2) << ' ' << fixed(link.second.x, 2) << ' ' << fixed(link.second.y, 2) << ' '
        << fixed(link.H, 2) << ' ' << fixed(link.W, 2);
    if (link.kind == LinkKind::Queue) out << ' ' << link.lanes;
    out << '\n';
  }
  // An hour's record carries its hour but not its pattern, so the order made by fillHours must be
  // kept: in tier 2 the 25th hour is hour 1 of pattern 2.
  for (const DeckHour& hour : deck.hours) writeHour(out, deck, hour);
  return out.str();
}

std::string controlFileText(const DeckFileNames& f) {
  // The lines carry no labels, so a name is known only by its place in this list. A name with a
  // space or comma is quoted to keep it one item.
  std::string text;
  for (const std::string* name : {&f.message, &f.input, &f.met, &f.work1, &f.work2, &f.output, &f.links, &f.csv})
    text += (name->find_first_of(" ,") == std::string::npos ? *name : quoted(*name)) + "\n";
  return text;
}

// An ordered_json keeps the keys in the order they are set here. Coordinates go in unrounded,
// whereas the main input file has them to two decimals.
std::string siteKeyText(const Deck& deck) {
  nlohmann::ordered_json key;
  key["site_file"] = deck.siteFile;
  key["source_crs"] = deck.sourceCrs;
  key["source_crs_name"] = deck.sourceCrsName;
  key["local_grid"] = deck.localGrid;
  if (deck.sourceCrs == "local") {  // a plan's own metres: no place on the earth
    key["origin"] = nullptr;
    key["units"] = "X metres east and Y metres north, as the site file gives them";
  } else {
    key["origin"] = {{"longitude", deck.origin.lon}, {"latitude", deck.origin.lat}};
    key["units"] = "X metres east and Y metres north of the origin on the local grid";
  }
  key["defaults_applied"] = deck.settings.defaultsApplied;
  key["links"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < deck.links.size(); ++i) {
    const DeckLink& l = deck.links[i];
    // A brace list made up of pairs that each start with a text becomes a JSON object.
    key["links"].push_back({{"number", i + 1},
                            {"name", l.name},
                            {"feature", l.feature},
                            {"road", l.road},
                            {"kind", l.kind == LinkKind::Queue ? "queue" : "free"},
                            {"x1", l.first.x},
                            {"y1", l.first.y},
                            {"x2", l.second.x},
                            {"y2", l.second.y}});
  }
  key["receptors"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < deck.receptors.size(); ++i) {
    const DeckReceptor& r = deck.receptors[i];
    key["receptors"].push_back(
        {{"number", i + 1}, {"name", r.name}, {"feature", r.feature}, {"x", r.at.x}, {"y", r.at.y}});
  }
  return key.dump(2) + "\n";
}

void writeDeckFolder(const Deck& deck, const std::string& metText, const std::filesystem::path& folder) {
  std::error_code error;
  // Creates missing parent folders too; a folder that already exists is no error.
  std::filesystem::create_directories(folder, error);
  if (error) throw DeckError("cannot create the deck folder " + folder.string() + ": " + error.message());
  // The control file and the paths below use the same names, so they agree. Of the eight files
  // named, only the main input and met files are written here.
  const DeckFileNames& files = deck.settings.files;
  writeFile(folder / "tarnk.ctl", controlFileText(files));
  writeFile(folder / files.input, mainInputText(deck));
  writeFile(folder / files.met, metText);
  writeFile(folder / kSiteKeyFile, siteKeyText(deck));
}
