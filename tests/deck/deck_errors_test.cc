// Every fault a GIS file really has stops tarnwick-deck with status 1, a
// message naming the feature and the property, and no deck written.

#include <gtest/gtest.h>

#include <filesystem>

#include "deck/deck_fixture.h"

namespace {

// The members of a properties object without the braces around them, as feature() is given them.
// Cases that test something else use these values unchanged, so that a road adds no fault of its
// own.
const std::string kMainStProperties = R"("name": "Main St", "type": "AG", "height": 0, "width": 10, "vph": 1000, "ef": 5)";
// The line runs along one parallel for 0.01 degree of longitude, about 679 m here, far more than
// its width of 10 m, and gives a single link.
const std::string kMainSt = feature(kMainStProperties, lineString("[[13.400, 52.520], [13.410, 52.520]]"));
// Lies 0.0003 degree of latitude, about 33 m, north of the road, well outside its half width of 5
// m. Any nearer than that half width and a warning would join the error text, which the tests
// compare whole.
const std::string kSchool = feature(R"("name": "School", "height": 1.8)", point("[13.405, 52.5203]"));
// A queue carries signal and approach values where a free road has vph and ef. The set is
// complete, so the fault its case meets is the shape of the line.
const std::string kQueueProperties =
    R"("name": "Main St", "kind": "queue", "type": "AG", "height": 0, "width": 7, "lanes": 2, "cycle": 90, "red": 40,
       "lost_time": 2, "approach_vph": 800, "idle_ef": 45)";

// Takes the line of kMainSt with other properties, so a fault reported for the road comes from the
// properties.
std::string roadWith(const std::string& properties) {
  return feature(properties, lineString("[[13.400, 52.520], [13.410, 52.520]]"));
}

// The loop runs to i = segments inclusive, since n segments need n + 1 vertices: longRoad(601)
// writes 602. A step of 0.0003 degree is about 20 m, longer than the 10 m width; a shorter step
// could bring up the fault about short segments instead of the one about their number.
std::string longRoad(int segments) {
  std::string coordinates = "[";
  for (int i = 0; i <= segments; ++i) coordinates += (i ? ", [" : "[") + std::to_string(13.3 + 0.0003 * i) + ", 52.52]";
  return feature(kMainStProperties, lineString(coordinates + "]"));
}

// The road comes first, so the result holds count + 1 features and the first one can be replaced
// by another road. The receptors stand 0.001 degree, about 111 m, north of the road's parallel,
// clear of its width.
std::vector<std::string> manyReceptors(int count) {
  std::vector<std::string> features = {kMainSt};
  // The first raw string ends at the bracket after the R, so the number follows that letter
  // directly: i = 0 gives the name R0.
  for (int i = 0; i < count; ++i)
    features.push_back(feature(R"("name": "R)" + std::to_string(i) + R"(", "height": 1.8)",
                               point("[" + std::to_string(13.401 + 0.0001 * i) + ", 52.521]")));
  return features;
}

// One bad site file and what the program must say of it, without the program's own prefix and the
// final line feed, which the test adds.
struct Fault {
  const char* what;
  // The text of the site file, not its path; some cases hold text that is not valid JSON.
  std::string site;
  std::vector<std::string> options;
  std::string message;  // SITE stands for the site file's path
};

// Each entry is meant to meet one fault, as the test expects a single message. Features, vertices
// and segments are counted from 1. The feature's name follows its number in brackets, but is left
// out where the name itself is missing or holds a control character.
std::vector<Fault> faults() {
  // Places are given as line and column, both from 1. In the invalid JSON the second comma of the
  // third line is character 24, hence 3:24; 1e400 fills columns 15 to 19 of its second line, hence
  // 2:19. The zero-length segment has two different vertices, so it is no repeated vertex, but
  // they are about 0.000007 m apart, under the 0.01 m of the grid.
  return {
      {"missing property", featureCollection({roadWith(R"("name": "Main St", "type": "AG", "height": 0, "vph": 1000,
                                                          "ef": 5)"), kSchool}),
       {}, "SITE: feature 1 (Main St): property 'width' is missing"},
      {"non-numeric property",
       featureCollection({roadWith(R"("name": "Main St", "type": "AG", "height": 0, "width": "10 m", "vph": 1000,
                                      "ef": 5)"), kSchool}),
       {}, "SITE: feature 1 (Main St): property 'width' is not a number: \"10 m\""},
      {"traffic item missing in tier 1",
       featureCollection({roadWith(R"("name": "Main St", "type": "AG", "height": 0, "width": 10, "ef": 5)"), kSchool}),
       {}, "SITE: feature 1 (Main St): property 'vph' is missing (no table gives it for pattern 1, hour 1)"},
      {"queue without lanes",
       featureCollection({roadWith(R"("name": "Main St", "kind": "queue", "type": "AG", "height": 0, "width": 7)"),
                          kSchool}),
       {}, "SITE: feature 1 (Main St): property 'lanes' is missing"},
      {"receptor without a name", featureCollection({kMainSt, feature(R"("height": 1.8)", point("[13.405, 52.5203]"))}),
       {}, "SITE: feature 2: property 'name' is missing"},
      {"polygon",
       featureCollection({kMainSt, kSchool,
                          feature(R"("name": "Park")", R"({"type": "Polygon", "coordinates": [[[13.401, 52.521],
                                  [13.402, 52.521], [13.402, 52.522], [13.401, 52.521]]]})")}),
       {}, "SITE: feature 3 (Park): Polygon is not supported (roads are LineString or MultiLineString, receptors Point)"},
      {"geometry collection",
       featureCollection({kMainSt, feature(R"("name": "Both")", R"({"type": "GeometryCollection", "geometries": []})")}),
       {}, "SITE: feature 2 (Both): GeometryCollection is not supported (roads are LineString or MultiLineString, "
           "receptors Point)"},
      {"repeated vertex",
       featureCollection({feature(kMainStProperties, lineString("[[13.400, 52.520], [13.405, 52.520], [13.405, 52.520]]")),
                          kSchool}),
       {}, "SITE: feature 1 (Main St): vertex 3 repeats the vertex before it (a segment of zero length)"},
      {"segment of zero length on the grid",
       featureCollection({feature(kMainStProperties,
                                  lineString("[[13.400, 52.520], [13.4000000001, 52.520], [13.410, 52.520]]")),
                          kSchool}),
       {}, "SITE: feature 1 (Main St): segment 1 (Main St 1) has zero length on the local grid (its ends are within "
           "0.01 m)"},
      // 0.0001 degree of longitude at 52.52 degrees north is 6.787 m on the WGS 84 ellipsoid.
      {"segment shorter than its width",
       featureCollection({feature(kMainStProperties,
                                  lineString("[[13.400, 52.520], [13.4001, 52.520], [13.410, 52.520]]")),
                          kSchool}),
       {}, "SITE: feature 1 (Main St): segment 1 (Main St 1) is 6.79 m long, shorter than its width 10.00 m; the model "
           "refuses a link shorter than its width"},
      {"source above 10 m",
       featureCollection({roadWith(R"("name": "Main St", "type": "BR", "height": 12, "width": 10, "vph": 1000,
                                      "ef": 5)"), kSchool}),
       {}, "SITE: feature 1 (Main St): property 'height' is 12.00 m; the model takes sources within 10 m of the datum"},
      {"queue of two segments",
       featureCollection({feature(kQueueProperties, lineString("[[13.400, 52.520], [13.405, 52.520], [13.41, 52.52]]")),
                          kSchool}),
       {}, "SITE: feature 1 (Main St): a queue road must be one straight segment drawn from the stop line upstream; "
           "this one has 2"},
      {"more than 600 links", featureCollection({longRoad(601), kSchool}), {},
       "SITE: the roads give 601 links (one per straight segment); the model takes at most 600"},
      {"more than 60 receptors", featureCollection(manyReceptors(61)), {},
       "SITE: 61 receptors; the model takes at most 60"},
      {"CRS that PROJ does not know", featureCollection({kMainSt, kSchool}, "EPSG:999999"), {},
       "SITE: the CRS 'EPSG:999999' is not known to PROJ as a geographic or projected CRS (give it as EPSG:nnnn)"},
      {"CRS option that PROJ does not know", featureCollection({kMainSt, kSchool}), {"--crs", "Mercator please"},
       "SITE: the CRS 'Mercator please' is not known to PROJ as a geographic or projected CRS (give it as "
       "EPSG:nnnn)"},
      {"latitude outside the world",
       featureCollection({kMainSt, feature(R"("name": "School", "height": 1.8)", point("[13.405, 95.0]"))}), {},
       "SITE: feature 2 (School): the position (13.405, 95) lies outside the area of the CRS OGC:CRS84 (WGS 84 "
       "(CRS84))"},
      // Longitude and latitude read as UTM zone 33N metres: 500 km west of the zone.
      {"coordinates outside the projected CRS's area", featureCollection({kMainSt, kSchool}, "EPSG:32633"), {},
       "SITE: feature 1 (Main St): the position (13.4, 52.52) lies outside the area of the CRS EPSG:32633 (WGS 84 / "
       "UTM zone 33N)"},
      {"invalid JSON", "{\"type\": \"FeatureCollection\",\n  \"features\": [\n    {\"type\": \"Feature\",, }\n]}\n",
       {}, "SITE:3:24: invalid JSON: syntax error while parsing object key - unexpected ','; expected string literal"},
      {"not a FeatureCollection", R"({"type": "Feature"})", {},
       "SITE: the site file must be a GeoJSON FeatureCollection"},
      // Types that are not text are no types, never a crash.
      {"collection's type a number", R"({"type": 33, "features": []})", {},
       "SITE: the site file must be a GeoJSON FeatureCollection"},
      {"geometry's type a number",
       featureCollection({kMainSt, feature(R"("name": "Odd")", R"({"type": 1, "coordinates": [13.401, 52.521]})")}),
       {}, "SITE: feature 2 (Odd): a geometry is not supported (roads are LineString or MultiLineString, receptors Point)"},
      {"crs's type a number", R"({"type": "FeatureCollection", "crs": {"type": 7}, "features": []})", {},
       "SITE: the \"crs\" member must be {\"type\": \"name\", \"properties\": {\"name\": ...}}"},
      // The place is the number's last character.
      {"number beyond a double", "{\"type\": \"FeatureCollection\",\n \"features\": [1e400]}", {},
       "SITE:2:19: a number beyond the range of a double"},
      {"negative number beyond a double", "{\"type\": \"FeatureCollection\", \"x\": -1e309}", {},
       "SITE:1:41: a number beyond the range of a double"},
      {"nesting beyond the limit",
       featureCollection({roadWith(R"("name": "Main St", "x": )" + std::string(100000, '[') + std::string(100000, ']'))}),
       {}, "SITE:2:312: values nested more than 256 deep"},
      {"line feed in a road's name",
       featureCollection({roadWith(R"("name": "Main\nSt", "type": "AG", "height": 0, "width": 10, "vph": 1000, "ef": 5)"),
                          kSchool}),
       {}, "SITE: feature 1: property 'name' holds the control character \\n (a name is one line of plain text): "
           "\"Main\\nSt\""},
      {"escape in a receptor's name",
       featureCollection({kMainSt, feature(R"("name": "\u001b[2JSchool", "height": 1.8)", point("[13.405, 52.5203]"))}),
       {}, "SITE: feature 2: property 'name' holds the control character \\e (a name is one line of plain text): "
           "\"\\e[2JSchool\""},
      {"width that the deck would write as 0.00",
       featureCollection({roadWith(R"("name": "Main St", "type": "AG", "height": 0, "width": 0.004, "vph": 1000,
                                      "ef": 5)"), kSchool}),
       {}, "SITE: feature 1 (Main St): property 'width' is 0.004000 m, which the deck would write as 0.00 m; widths "
           "start at 0.01 m"},
  };
}

// Replaces the first occurrence only, in a copy of the message. The placeholder must be there:
// otherwise find gives npos and replace throws std::out_of_range.
std::string withPath(std::string message, const std::string& path, const std::string& placeholder = "SITE") {
  return message.replace(message.find(placeholder), placeholder.size(), path);
}

TEST(DeckFaults, EachStopsWithItsMessageAndWritesNothing) {
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.what);
    // A new folder for each case, so that no deck of an earlier one can be taken for this one's.
    DeckFolder folder;
    EXPECT_EQ(folder.run(fault.site, fault.options), 1);
    // The whole text is compared, so a second message or a stray warning fails the case as much as
    // a wrong one.
    EXPECT_EQ(folder.err(), "tarnwick-deck: " + withPath(fault.message, folder.path("site.geojson")) + "\n");
    EXPECT_FALSE(folder.exists("deck"));
  }
}

// A name of ten million characters is shown by its start and its length.
TEST(DeckFaults, AVeryLongNameIsShownCut) {
  DeckFolder folder;
  const std::string name(10'000'000, 'M');
  EXPECT_EQ(folder.run(featureCollection({roadWith(R"("name": ")" + name + R"(", "type": "AG", "height": 0,
                                                     "width": 10, "vph": 1000, "ef": 5)"), kSchool})),
            1);
  // Messages keep 60 characters of a name, more than the 40 the deck holds, and then give the full
  // length. The cut name stands in two places, as the feature's label and in the complaint, and
  // both must be cut.
  const std::string shown = std::string(60, 'M') + "... (10000000 characters)";
  EXPECT_EQ(folder.err(), "tarnwick-deck: " + folder.path("site.geojson") + ": feature 1 (" + shown +
                              "): property 'name' gives the name \"" + shown + "\" of 10000000 characters; the deck "
                              "holds 40\n");
}

// No file the builder writes, nor any file the deck names for the run, may
// be one of the builder's inputs or another of the deck's files.
TEST(DeckFaults, AFileOfTheDeckThatIsAnInputOrAnotherFileOfTheDeck) {
  struct Case {
    const char* what;
    // The JSON object put in as the "files" member of the run settings; a name it leaves out takes
    // its default.
    std::string files;
    std::string message;  // DIR stands for the folder
  };
  // Without a "met" entry the copy keeps the met file's name and meets the met file itself, as the
  // "{}" case shows. The cases about other files therefore name copy.met, so that their own clash
  // is the one reported.
  const std::vector<Case> cases = {
      {"main input over the site file", R"({"input": "site.geojson", "met": "copy.met"})",
       "The deck's main input file (DIR/./site.geojson) and the site file (DIR/site.geojson) are the same file: "
       "nothing was written."},
      {"met copy over the settings file", R"({"met": "run.json"})",
       "The deck's met data file (DIR/./run.json) and the settings file (DIR/run.json) are the same file: nothing "
       "was written."},
      // Written into the met file's own folder, the copy would be the met file.
      {"met copy over the met file", "{}",
       "The deck's met data file (DIR/./site.met) and the met file (DIR/site.met) are the same file: nothing was "
       "written."},
      {"the run's output over the met file", R"({"output": "site.met", "met": "copy.met"})",
       "The deck's output file (DIR/./site.met) and the met file (DIR/site.met) are the same file: nothing was "
       "written."},
      {"two of the eight names", R"({"output": "a.out", "csv": "a.out", "met": "copy.met"})",
       "The deck's hourly CSV POS file and the deck's output file are the same file (DIR/./a.out): nothing was "
       "written."},
      {"the control file's own name", R"({"message": "tarnk.ctl", "met": "copy.met"})",
       "The deck's message file and the deck's control file are the same file (DIR/./tarnk.ctl): nothing was "
       "written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeckFolder folder;
    folder.write("run.json", R"({"job_title": "T", "pollutant": "CO", "start": "2024-01-15", "end": "2024-01-15",
                                 "met_file": "site.met", "z0": 100, "files": )" + c.files + "}");
    const std::string site = featureCollection({kMainSt, kSchool});
    // Kept to compare after the run, as the settings file is one of the inputs a clash could
    // overwrite.
    const std::string settings = folder.read("run.json");
    // The deck goes into the folder that holds its inputs, so a plain name such as site.geojson
    // can meet one of them. The dot stays in the deck's paths: they are printed as DIR/./name and
    // the inputs as DIR/name, two spellings that must still be found to be one file.
    EXPECT_EQ(folder.run(site, {"-o", folder.path(".")}), 1);
    const std::string dir = std::filesystem::path(folder.path("site.met")).parent_path().string();
    std::string message = c.message;
    // A message holds DIR twice where both spellings are given and once where they agree, so the
    // replacement is repeated until none is left; withPath would change the first alone.
    for (std::size_t at; (at = message.find("DIR")) != std::string::npos;) message.replace(at, 3, dir);
    EXPECT_EQ(folder.err(), "tarnwick-deck: " + message + "\n");
    // The inputs must come through unchanged and no control file may appear, which shows that the
    // clash is found before writing starts.
    EXPECT_EQ(folder.read("site.geojson"), site);
    EXPECT_EQ(folder.read("run.json"), settings);
    EXPECT_EQ(folder.read("site.met"), "14735 24 14735 24\n");
    EXPECT_FALSE(folder.exists("tarnk.ctl"));
  }
}

// Renamed properties on three features are all reported in one run, each
// with the near miss the feature does hold.
TEST(DeckFaults, EveryFaultInOneRunWithTheNearMiss) {
  DeckFolder folder;
  // Differs from the wanted name in the case of one letter: property names are matched exactly,
  // but the near miss is offered as a hint.
  const std::string renamedWidth = roadWith(R"("name": "Main St", "type": "AG", "height": 0, "Width": 10,
                                               "vph": 1000, "ef": 5)");
  // Two of the signal values are renamed, so this one feature must give two messages, each with
  // its own hint.
  const std::string renamedSignals = feature(
      R"("name": "Approach", "kind": "queue", "type": "AG", "height": 0, "width": 7, "lanes": 2, "cycle": 90,
         "red": 40, "clearance_lost": 2, "approach_vol": 800, "idle_ef": 45)",
      lineString("[[13.400, 52.5205], [13.401, 52.5205]]"));
  // "elevation" is not close enough to "height" to be offered, so this message ends without a
  // hint.
  const std::string noHeight = feature(R"("name": "School", "elevation": 1.8)", point("[13.405, 52.5203]"));
  EXPECT_EQ(folder.run(featureCollection({renamedWidth, renamedSignals, noHeight})), 1);
  const std::string site = folder.path("site.geojson");
  // The order is not that of the features: the missing width and height of features 1 and 3 come
  // first, then the traffic values of feature 2, which a table could also have supplied and which
  // are therefore reported for a pattern and hour.
  EXPECT_EQ(folder.err(),
            "tarnwick-deck: " + site + ": feature 1 (Main St): property 'width' is missing; did you mean 'Width'?\n"
            "tarnwick-deck: " + site + ": feature 3 (School): property 'height' is missing\n"
            "tarnwick-deck: " + site + ": feature 2 (Approach): property 'lost_time' is missing (no table gives it "
            "for pattern 1, hour 1); did you mean 'clearance_lost'?\n"
            "tarnwick-deck: " + site + ": feature 2 (Approach): property 'approach_vph' is missing (no table gives "
            "it for pattern 1, hour 1); did you mean 'approach_vol'?\n");
  EXPECT_FALSE(folder.exists("deck"));
}

// The limits themselves are allowed; the table of faults has 601 links and 61 receptors, one
// beyond each.
TEST(DeckFaults, SixHundredLinksAndSixtyReceptorsAreTaken) {
  DeckFolder folder;
  std::vector<std::string> features = manyReceptors(60);
  // Takes the place of the road that manyReceptors puts first, leaving the 60 receptors as they
  // are.
  features[0] = longRoad(600);
  EXPECT_EQ(folder.run(featureCollection(features)), 0) << folder.err();
}

TEST(DeckFaults, ReceptorInsideARoadIsAWarningOnly) {
  DeckFolder folder;
  // 0.00002 degree of latitude is 2.226 m on the meridian; the straight road
  // between two points of the parallel bows 0.012 m north of it halfway.
  const std::string kerb = feature(R"("name": "Kerb", "height": 1.8)", point("[13.405, 52.52002]"));
  EXPECT_EQ(folder.run(featureCollection({kMainSt, kerb})), 0);
  // 2.226 m less the bow of 0.012 m is 2.214 m, printed as 2.21 and under the half width of 5.00
  // m. Kerb is called receptor 2 although it is the only one: the number is its place among all
  // features.
  EXPECT_EQ(folder.err(), "tarnwick-deck: warning: " + folder.path("site.geojson") +
                              ": receptor 2 (Kerb) lies inside the width of link Main St, 2.21 m from its centre "
                              "line (half width 5.00 m)\n");
  // A run that succeeds does make the folder "deck", which gives meaning to the checks elsewhere
  // that it is absent.
  EXPECT_TRUE(folder.exists("deck/site.inp"));
}

// A fault in the run settings, written to run.json; RUN in the message stands for that file's
// path. The site file is a good one in all the cases.
struct SettingsFault {
  const char* what;
  std::string settings;
  std::string message;
};

TEST(DeckFaults, RunSettings) {
  // The last case lacks the comma after the title, so the parser stops at the next string, "z0",
  // which fills columns 2 to 5 of the second line: hence 2:5, the closing quote.
  const std::vector<SettingsFault> cases = {
      {"no job title", R"({"pollutant": "CO", "start": "2024-01-15", "end": "2024-01-15", "met_file": "site.met",
                            "z0": 100})",
       "RUN: property 'job_title' is missing"},
      {"unknown pollutant", R"({"job_title": "T", "pollutant": "NO2", "start": "2024-01-15", "end": "2024-01-15",
                                 "met_file": "site.met", "z0": 100})",
       "RUN: property 'pollutant' must be \"co\" or \"pm\": \"NO2\""},
      {"a date people write otherwise", R"({"job_title": "T", "pollutant": "PM", "start": "15/01/2024",
                                             "end": "2024-01-15", "met_file": "site.met", "z0": 100})",
       "RUN: property 'start' must be a date YYYY-MM-DD: \"15/01/2024\""},
      // The position is the last character of the token the parser stopped at.
      {"invalid JSON", "{\"job_title\": \"T\"\n \"z0\": 1}", "RUN:2:5: invalid JSON: syntax error while parsing object - "
                                                          "unexpected string literal; expected '}'"},
  };
  for (const SettingsFault& c : cases) {
    SCOPED_TRACE(c.what);
    DeckFolder folder;
    folder.write("run.json", c.settings);
    EXPECT_EQ(folder.run(featureCollection({kMainSt, kSchool})), 1);
    EXPECT_EQ(folder.err(), "tarnwick-deck: " + withPath(c.message, folder.path("run.json"), "RUN") + "\n");
    EXPECT_FALSE(folder.exists("deck"));
  }
}

// Status 2 sets a wrong command line apart from a fault in the files, which gives 1. The program
// is called directly, without a folder, as neither call needs one.
TEST(DeckFaults, UsageErrorsHaveStatusTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(runDeckProgram({}, out, err), 2);
  // Checked before the second call, which shares the same stream and may add its own text to it.
  EXPECT_EQ(err.str(), "tarnwick-deck: no site file given (try --help)\n");
  EXPECT_EQ(runDeckProgram({"a.geojson", "--colour", "red"}, out, err), 2);
}

}  // namespace
