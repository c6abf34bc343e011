#pragma once

#include <memory>
#include <string>

#include "deck/site_file.h"

struct pj_ctx;
struct PJconsts;

// Longitude and latitude in degrees, on the geographic datum of the site
// file's CRS.
struct GeoPoint {
  double lon = 0;
  double lat = 0;
};

// The site's local metre grid: a transverse Mercator projection on the site
// file's own datum whose origin is the centre of the site, so that grid
// north and true north coincide there and lengths are true to well under a
// millimetre across a site of a few kilometres. Every transformation is
// PROJ's.
class LocalGrid {
 public:
  // crs: as PROJ knows it ("EPSG:32633", "urn:ogc:def:crs:EPSG::2263", ...);
  // empty for the GeoJSON default, WGS 84 longitude and latitude; "local"
  // for a site drawn from a plan, already in metres: its coordinates are the
  // grid's as they stand, and PROJ is not asked.
  LocalGrid(const std::string& crs, const std::string& place);
  ~LocalGrid();
  LocalGrid(const LocalGrid&) = delete;
  LocalGrid& operator=(const LocalGrid&) = delete;

  // The position in degrees; a position outside the CRS's area of use is an error.
  GeoPoint toGeographic(Position p, const std::string& place) const;
  void setOrigin(GeoPoint origin);
  // Metres east and north of the origin.
  Position toLocal(GeoPoint p) const;

  const std::string& sourceCrs() const { return crsName_; }
  std::string sourceCrsDescription() const;
  std::string localDefinition() const;
  GeoPoint origin() const { return origin_; }

 private:
  struct Release {
    void operator()(PJconsts* pj) const;
    void operator()(pj_ctx* ctx) const;
  };
  std::unique_ptr<pj_ctx, Release> ctx_;
  std::unique_ptr<PJconsts, Release> source_, geographic_, toGeographic_, local_, toLocal_;
  std::string crsName_;
  bool plan_ = false;  // "local": the site file's own metres
  bool hasArea_ = false;
  double west_ = -180, south_ = -90, east_ = 180, north_ = 90;
  GeoPoint origin_;
};

// The centre of the positions' box, rounded to 1e-6 degree.
GeoPoint roundedCentre(double west, double south, double east, double north);
