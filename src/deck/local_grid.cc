/*
 * Turns the site file's positions into degrees and then into metres around a chosen origin, with
 * PROJ doing the mathematics. Construction settles one of two modes: a plan already in metres,
 * where coordinates pass through unchanged, or a CRS, for which the transformation to its own
 * geographic datum is built at once. The transformation to metres is built only by setOrigin, so
 * in CRS mode the order is construct, toGeographic, setOrigin, toLocal. The constructor,
 * toGeographic and setOrigin report failure by throwing DeckError.
 */
#include "deck/local_grid.h"

#include <cmath>
#include <cstdio>

#include <proj.h>
#include <proj_experimental.h>

#include "deck/deck_error.h"

namespace {

constexpr const char* kGeoJsonDefault = "OGC:CRS84";  // WGS 84, longitude first
constexpr const char* kPlanCrs = "local";

std::string numberText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

// PROJ also builds objects from text that are no CRS, such as pipelines, and CRSs that are
// vertical or geocentric; those are refused here.
bool isCrs(PJ_TYPE type) {
  return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS || type == PJ_TYPE_PROJECTED_CRS;
}

}  // namespace

void LocalGrid::Release::operator()(PJconsts* pj) const { proj_destroy(pj); }
void LocalGrid::Release::operator()(pj_ctx* ctx) const { proj_context_destroy(ctx); }

GeoPoint roundedCentre(double west, double south, double east, double north) {
  const auto round6 = [](double degrees) { return std::round(degrees * 1e6) / 1e6; };
  return {round6((west + east) / 2), round6((south + north) / 2)};
}

LocalGrid::LocalGrid(const std::string& crs, const std::string& place)
    : ctx_(proj_context_create()), crsName_(crs.empty() ? kGeoJsonDefault : crs) {
  // The plan mode returns before any transformation is built, so source_, geographic_ and the
  // others stay null and each method must test plan_ before using them.
  if (crsName_ == kPlanCrs) {
    plan_ = true;
    return;
  }
  proj_log_level(ctx_.get(), PJ_LOG_NONE);
  // With the network off PROJ uses only the grid files installed, so a result does not hang on a
  // download.
  proj_context_set_enable_network(ctx_.get(), 0);
  source_.reset(proj_create(ctx_.get(), crsName_.c_str()));
  if (!source_ || !isCrs(proj_get_type(source_.get())))
    throw DeckError(place + ": the CRS '" + crsName_ +
                    "' is not known to PROJ as a geographic or projected CRS (give it as EPSG:nnnn)");
  // For a projected CRS this is the geographic CRS it is based on, so going to degrees involves no
  // change of datum.
  geographic_.reset(proj_crs_get_geodetic_crs(ctx_.get(), source_.get()));
  PJ* raw = proj_create_crs_to_crs_from_pj(ctx_.get(), source_.get(), geographic_.get(), nullptr, nullptr);
  if (!raw) throw DeckError(place + ": PROJ finds no way from '" + crsName_ + "' to its own datum");
  // Easting before northing and longitude before latitude, as GeoJSON orders them.
  toGeographic_.reset(proj_normalize_for_visualization(ctx_.get(), raw));
  // Normalizing returns a new object, so the raw one has to be destroyed separately.
  proj_destroy(raw);
  // PROJ gives bounds of -1000 where it does not know the area; such a CRS counts as having none,
  // and only the range of degrees is then checked.
  hasArea_ = proj_get_area_of_use(ctx_.get(), source_.get(), &west_, &south_, &east_, &north_, nullptr) &&
             west_ > -1000;
}

// Members are destroyed in reverse order of declaration, so the PROJ objects go before ctx_, the
// context they were made in.
LocalGrid::~LocalGrid() = default;

GeoPoint LocalGrid::toGeographic(Position p, const std::string& place) const {
  if (plan_) return {p.x, p.y};
  const PJ_COORD out = proj_trans(toGeographic_.get(), PJ_FWD, proj_coord(p.x, p.y, 0, 0));
  const GeoPoint g{out.lpzt.lam, out.lpzt.phi};
  // A failed proj_trans returns infinite coordinates, which this test catches.
  const bool finite = std::isfinite(g.lon) && std::isfinite(g.lat) && std::fabs(g.lon) <= 360 &&
                      std::fabs(g.lat) <= 90;
  bool inside = finite;
  if (finite && hasArea_) {
    // An area across the 180th meridian has west greater than east: with west 170 and east -170,
    // longitude 175 passes and 0 does not.
    const bool lonInside = west_ <= east_ ? (g.lon >= west_ && g.lon <= east_) : (g.lon >= west_ || g.lon <= east_);
    inside = lonInside && g.lat >= south_ && g.lat <= north_;
  }
  if (!inside)
    throw DeckError(place + ": the position (" + numberText(p.x) + ", " + numberText(p.y) +
                    ") lies outside the area of the CRS " + crsName_ + " (" + sourceCrsDescription() + ")");
  return g;
}

// Latitude goes before longitude in the conversion's arguments; the scale is 1 and both false
// offsets are 0, so the origin maps to (0, 0). A second call replaces the earlier grid.
void LocalGrid::setOrigin(GeoPoint origin) {
  if (plan_) return;  // the plan's own origin stays
  origin_ = origin;
  PJ_CONTEXT* ctx = ctx_.get();
  PJ* conversion = proj_create_conversion_transverse_mercator(ctx, origin.lat, origin.lon, 1.0, 0.0, 0.0, "Degree",
                                                              0.0174532925199433, "Metre", 1.0);
  PJ* axes = proj_create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "Metre", 1.0);
  local_.reset(proj_create_projected_crs(ctx, "TARNWICK local grid", geographic_.get(), conversion, axes));
  proj_destroy(conversion);
  proj_destroy(axes);
  PJ* raw = local_ ? proj_create_crs_to_crs_from_pj(ctx, geographic_.get(), local_.get(), nullptr, nullptr) : nullptr;
  if (!raw) throw DeckError("PROJ could not set up the local grid at " + numberText(origin.lon) + ", " +
                            numberText(origin.lat));
  toLocal_.reset(proj_normalize_for_visualization(ctx, raw));
  proj_destroy(raw);
}

Position LocalGrid::toLocal(GeoPoint p) const {
  if (plan_) return {p.lon, p.lat};
  const PJ_COORD out = proj_trans(toLocal_.get(), PJ_FWD, proj_coord(p.lon, p.lat, 0, 0));
  return {out.xy.x, out.xy.y};
}

std::string LocalGrid::sourceCrsDescription() const {
  if (plan_) return "local metres of the site file, east and north";
  const char* name = proj_get_name(source_.get());
  return name ? name : crsName_;
}

std::string LocalGrid::localDefinition() const {
  if (plan_) return "the site file's own coordinates";
  // Before setOrigin local_ is null and the result is an empty string.
  const char* text = local_ ? proj_as_proj_string(ctx_.get(), local_.get(), PJ_PROJ_5, nullptr) : nullptr;
  return text ? text : "";
}
