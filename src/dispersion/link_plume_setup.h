#pragma once

// Set-up quantities of the line-source computation: once per hour, once per
// link, once per receptor of a link. All are plain values built from
// read-only inputs, so any (link, receptor) cell can be computed on its own.

#include "dispersion/element_plume.h"

struct RunState;
struct Link;
struct LinkHour;
struct Receptor;

// The angle alpha between the wind and a link, in radians, is kept within
// these bounds.
constexpr float kAlphaMax = 1.5706f;
constexpr float kAlphaMin = 0.00017f;

struct HourSetup {
  PlumeHour plume;
  float cosA = 0, sinA = 0;  // unit vector of the air's motion
  float WD = 0;              // bearing toward which the air moves
  float lnSigmaZ10k = 0;     // of the hour's class
  float Tf = 1;              // (ATIM / 30) to the power 0.2
};

struct LinkSetup {
  PlumeLink plume;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double LENGTH = 0;
  float W = 0;
  float g = 1;                  // element growth ratio
  bool adjustsReceptor = true;  // every type but "AG" and "BR"
};

// Where a point lies relative to a link's line (double precision).
struct AlongLink {
  double s = 0;   // minus the distance from end 1 to the foot point, toward end 2
  double p0 = 0;  // distance from the line
};

struct ReceptorSetup {
  PlumeReceptor plume;
  float uDn = 0, uUp = 0;  // the link's downwind and upwind ends on the u axis
};

// The hour's quantities of a non-calm hour whose class is 1 to 6.
HourSetup setupHour(const RunState& state);

// theta in degrees (0 to 90) between the wind line and the link line.
float windLinkAngle(float WD, float BRG);

// Growth ratio of element lengths for theta.
float growthRatio(float theta);

LinkSetup setupLink(const HourSetup& hour, const Link& link, const LinkHour& linkHour);

// The receptor's place relative to the link's line; it does not depend on the hour.
AlongLink receptorFoot(const LinkSetup& link, const Receptor& receptor);

ReceptorSetup setupReceptor(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor);
// The same, with the receptor's foot already known.
ReceptorSetup setupReceptor(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor,
                            const AlongLink& foot);
