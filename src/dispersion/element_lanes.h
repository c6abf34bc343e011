#pragma once

// What the lane kernels take and give (lane_kernels.h): the elements of one
// link and hour that are not behind their receptors, the receptors' places,
// and the kernels' function types.
//
// Why every lane set gives the bits of the one-at-a-time computation: each
// lane takes the very operations of the one-at-a-time computation
// (placedElementContribution, setupReceptor, walkElements with
// placeElement), in the same order and precision; vector units round each
// add, multiply, divide and square root, each conversion between the
// precisions, as scalar code does, and no operation is fused; and the
// exponentials, powers and arc tangents are the program's own functions
// (core/elementary_math.h, dispersion/lane_math-inl.h), which give the same
// bits in every lane of every instruction set as one at a time, on any
// processor and whatever the C library (their fused multiply-add steps
// fused where the set has them, and redone one at a time, for the rare
// lane that needs it, where it has not). Where the kernels take a shorter
// road, it leads to the same outcome: an element settled far outside its
// bands against its bin's reach bound (lateralReachBounds) is one that
// farOutsideTheBands settles, and one that the bound leaves to the bands
// but the reach would have settled has every band zero, and so the same
// amount of 0.

#include <cmath>

#include "core/limits.h"
#include "dispersion/element_ladder.h"
#include "dispersion/element_plume.h"
#include "dispersion/link_plume_setup.h"

// The elements that are not behind their receptors, a column per
// quantity, so that the kernels take them a vector at a time: element i
// lies at {m[i], c[i], chord[i], x[i]} (ElementPlace), and receptor[i]
// indexes the receptors handed to the kernel with it.
struct PlacedElements {
  float* m = nullptr;
  float* c = nullptr;
  float* chord = nullptr;
  float* x = nullptr;
  int* receptor = nullptr;
};

// A receptor's place for the kernels: its coordinates and its foot on the
// link's line.
struct ReceptorPlace {
  float X = 0, Y = 0, Z = 0;
  AlongLink foot;
};

// The receptors' set-ups (ReceptorSetup) in columns, receptor i at i in
// each: the receptor function writes them and the walk and element
// functions read them, each a vector of receptors at a time. Every column
// has room for a vector's load or store past the last receptor, up to the
// widest vectors of any instruction set (2048 bits).
struct ReceptorColumns {
  static constexpr int kRoom = 64;
  alignas(64) float uDn[kMaxReceptors + kRoom], uUp[kMaxReceptors + kRoom], z[kMaxReceptors + kRoom],
      v1Sqrt2Pi[kMaxReceptors + kRoom], hsPlusZ[kMaxReceptors + kRoom], v1HsPlusZ[kMaxReceptors + kRoom],
      zMinusHs[kMaxReceptors + kRoom], vsZMinusHs[kMaxReceptors + kRoom];
  alignas(64) double p[kMaxReceptors + kRoom], absP[kMaxReceptors + kRoom], pTan[kMaxReceptors + kRoom],
      pSquared[kMaxReceptors + kRoom], rampFactor[kMaxReceptors + kRoom];

  void set(int i, const ReceptorSetup& r) {
    uDn[i] = r.uDn;
    uUp[i] = r.uUp;
    const PlumeReceptor& q = r.plume;
    p[i] = q.p;
    absP[i] = q.absP;
    pTan[i] = q.pTan;
    pSquared[i] = q.pSquared;
    z[i] = q.z;
    rampFactor[i] = q.rampFactor;
    v1Sqrt2Pi[i] = q.v1Sqrt2Pi;
    hsPlusZ[i] = q.hsPlusZ;
    v1HsPlusZ[i] = q.v1HsPlusZ;
    zMinusHs[i] = q.zMinusHs;
    vsZMinusHs[i] = q.vsZMinusHs;
  }
  ReceptorSetup at(int i) const {
    ReceptorSetup r;
    r.uDn = uDn[i];
    r.uUp = uUp[i];
    PlumeReceptor& q = r.plume;
    q.p = p[i];
    q.absP = absP[i];
    q.pTan = pTan[i];
    q.pSquared = pSquared[i];
    q.z = z[i];
    q.rampFactor = rampFactor[i];
    q.v1Sqrt2Pi = v1Sqrt2Pi[i];
    q.hsPlusZ = hsPlusZ[i];
    q.v1HsPlusZ = v1HsPlusZ[i];
    q.zMinusHs = zMinusHs[i];
    q.vsZMinusHs = vsZMinusHs[i];
    return r;
  }
};

// The kernels' functions. An element function sets results[i] =
// placedElementContribution(hour, link, receptors.at(elements.receptor[i]).plume,
// element i's place) for i = 0 .. count - 1, each element's receptor one of
// the receptorCount receptors; a receptor function sets receptors.at(i) to
// setupReceptor(hour, link, the receptor at places[i], places[i].foot) for
// i = 0 .. count - 1.
using ElementLanes = void(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                          int receptorCount, const PlacedElements& elements, int count, ElementResult* results);
using ReceptorLanes = void(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places, int count,
                           ReceptorColumns& receptors);

// A cell of a link's row rounded to tenths, 0 in a calm hour (calmFactor 0):
// the link values that the totals and the link tables take.
inline float roundedToTenths(float value, float calmFactor) {
  return std::trunc((10.0f * value + 0.5f) * calmFactor) / 10.0f;
}

// A tenths function sets cells[i] = roundedToTenths(cells[i], calmFactor)
// for i = 0 .. count - 1.
using TenthsLanes = void(float* cells, int count, float calmFactor);

// The elements the receptors' walks place, in a buffer that the walk
// function grows through grow(buffer, needed), which gives it room for at
// least needed elements and keeps those placed.
struct PlacedBuffer {
  PlacedElements elements;
  int capacity = 0;
  void* owner = nullptr;
  void (*grow)(PlacedBuffer& buffer, int needed) = nullptr;
};

// A walk function walks receptors[0 .. count - 1] (count at most
// kMaxReceptors) along the link as walkElements walks them with
// placeElement for its elements: it writes each element that is not behind
// its receptor to placed, each receptor's elements in walk order; sets
// capped[r] where receptor r's walk reached kMaxPhaseElements (and so gives
// not a number), and clears it elsewhere; adds the elements taken to taken;
// and returns the number of elements placed.
using WalkLanes = int(const PlumeLink& link, const ElementLadder& ladder, const ReceptorColumns& receptors, int count,
                      PlacedBuffer& placed, bool* capped, long long& taken);
