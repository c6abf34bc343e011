#pragma once

#include <string>

// One road link: constant data read from the link section, geometry derived
// once, and the queue results of the last queue computation.
struct Link {
  int linkNumber = 0;
  int linkKind = 0;          // 1 free-flow, 2 queue
  std::string description;   // 40 characters
  std::string TYPE;          // 2 characters, case-sensitive
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // metres after the geometry step
  float H = 0, W = 0;
  int NLANES = 0;
  // Geometry
  double LENGTH = 0;       // queue links: the hour's queue length
  double inputLength = 0;  // never changed after the geometry step
  float BRG = 0;
  float sin180 = 0, cos180 = 0, sin270 = 0, cos270 = 0;
  float sin360 = 0, cos360 = 0, sinBrg = 0, cosBrg = 0;
  // Queue results, kept until the link's next computation
  float VC = 0;
  float QUEUE = 0;
  std::string TRUNC;  // "YES", "NO " or empty before the first computation
  float redRatio = 0;
};

// One hour of one link's variable data.
struct LinkHour {
  float VPH = 0;  // queue links: set by the queue model
  float EF = 0;
  int cycleLength = 0;
  int redTime = 0;
  float clearanceLostTime = 0;
  int approachVol = 0;
  float idleEmFac = 0;
  int saturationFlowRate = 0;
  int signalType = 0;
  int arrivalRate = 0;
  int linkActive = 0;
};
