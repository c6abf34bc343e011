#pragma once

// The lane forms of the exponential, power, arc tangent and exact
// multiply-add (dispersion/lane_math-inl.h) over whole arrays, compiled for
// every instruction set this build dispatches among, for the tests and the
// check of every argument.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/elementary_math_blocks.h"

struct LaneMathTarget {
  std::int64_t target;  // Highway's bit for the instruction set
  std::string name;
  bool runsHere;  // whether this processor can run it
};

// Every instruction set compiled in, widest first.
std::vector<LaneMathTarget> laneMathTargets();

// The instruction set the functions below run on, for the whole process
// until the next call (set it before starting threads); 0 for the widest
// this processor runs.
void useLaneMathTarget(std::int64_t target);

void expOverLanes(const float* t, float* out, std::size_t count);
void powOverLanes(const float* x, const float* y, float* out, std::size_t count);
// The same with one exponent for every x (powLanes of a single y).
void powOfOneExponentOverLanes(const float* x, float y, float* out, std::size_t count);
void atanOverLanes(const float* x, float* out, std::size_t count);

// The lane functions as a BlockForm (core/elementary_math_blocks.h).
void computeInLanes(MathFunction f, const float* x, const float* y, float* out, std::size_t count);
