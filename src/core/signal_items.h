#pragma once

// The signal items of a queue link's hourly record, in record order. The run
// holds the reals in single precision; the deck builder, which writes them,
// in double.
template <typename Real>
struct SignalItems {
  int cycleLength = 0;  // seconds
  int redTime = 0;      // seconds
  Real clearanceLostTime = 0;
  int approachVol = 0;  // vehicles per hour
  Real idleEmFac = 0;
  int saturationFlowRate = 0;  // 0 (left out) takes the default below
  int signalType = 0;          // likewise
  int arrivalRate = 0;         // likewise
};

// What a record that leaves the last three items out (or gives 0) takes.
inline constexpr int kDefaultSaturationFlowRate = 1600;
inline constexpr int kDefaultSignalType = 1;
inline constexpr int kDefaultArrivalRate = 3;
