#include "links/queue_model.h"

#include <algorithm>
#include <cmath>

#include "core/run_state.h"

namespace {

// Progression factor by signal type, V/C band and arrival rate.
constexpr float kProgressionFactor[3][3][5] = {
    {{1.85f, 1.35f, 1.00f, 0.72f, 0.53f}, {1.50f, 1.22f, 1.00f, 0.82f, 0.67f}, {1.40f, 1.18f, 1.00f, 0.90f, 0.82f}},
    {{1.54f, 1.08f, 0.85f, 0.62f, 0.40f}, {1.25f, 0.98f, 0.85f, 0.71f, 0.50f}, {1.16f, 0.94f, 0.85f, 0.78f, 0.61f}},
    {{1.85f, 1.35f, 1.00f, 0.72f, 0.42f}, {1.50f, 1.22f, 1.00f, 0.82f, 0.53f}, {1.40f, 1.18f, 1.00f, 0.90f, 0.65f}},
};

int volumeToCapacityBand(float VC) {
  if (VC <= 0.6f) return 1;
  if (VC <= 0.8f) return 2;
  return 3;
}

// Lays the queue from the first end point along the bearing, with the sine
// and cosine pair of the bearing's quadrant; the products are formed in
// double precision from the single-precision values. A bearing of exactly 0
// (a link a hair east of due north, whose angle rounds to north) takes the
// row of the bearings up to 360, which holds due north.
void placeFarEndPoint(Link& link) {
  const double x1 = link.X1, y1 = link.Y1, length = link.LENGTH;
  const float brg = link.BRG;
  if (brg > 90 && brg <= 180) {
    link.X2 = static_cast<float>(x1 + double(link.sin180) * length);
    link.Y2 = static_cast<float>(y1 - double(link.cos180) * length);
  } else if (brg > 180 && brg <= 270) {
    link.X2 = static_cast<float>(x1 - double(link.cos270) * length);
    link.Y2 = static_cast<float>(y1 - double(link.sin270) * length);
  } else if ((brg > 270 && brg <= 360) || brg == 0) {
    link.X2 = static_cast<float>(x1 - double(link.sin360) * length);
    link.Y2 = static_cast<float>(y1 + double(link.cos360) * length);
  } else if (brg > 0 && brg <= 90) {
    link.X2 = static_cast<float>(x1 + double(link.sinBrg) * length);
    link.Y2 = static_cast<float>(y1 + double(link.cosBrg) * length);
  }
}

// All arithmetic in single precision, in the order written, except the
// queue length in metres, which is double.
void computeQueue(Link& link, LinkHour& hour) {
  const float C = static_cast<float>(hour.cycleLength);
  const float R = static_cast<float>(hour.redTime);
  const float V = static_cast<float>(hour.approachVol / link.NLANES);  // integer division
  link.redRatio = R / C;
  const float G = static_cast<float>(hour.cycleLength - hour.redTime);
  const float c = laneCapacity(hour);
  link.VC = V / c;
  const int band = volumeToCapacityBand(link.VC);
  const float g = G / C;
  const float X = std::min(link.VC, 1.0f);
  const float d1 = (0.38f * C) * (((1 - g) * (1 - g)) / (1 - g * X));
  const float d2 = (173 * X * X) * ((X - 1) + std::sqrt((X - 1) * (X - 1) + (X / c) * 16));
  const float PF = kProgressionFactor[hour.signalType - 1][band - 1][hour.arrivalRate - 1];
  const float a = V / 3600;
  link.QUEUE = std::max((0.5f * R + (d1 + d2) * PF * 1.3f) * a, R * a);
  double Lq = static_cast<double>(6 * link.QUEUE);
  if (link.VC > 1) {
    const float e = (V - c) * 3 / 6;  // vehicles left over from the cycle
    link.QUEUE += e;
    Lq += static_cast<double>(6 * e);
  }
  if (Lq > link.inputLength) {
    link.LENGTH = link.inputLength;
    link.queueTruncated = true;
  } else {
    link.LENGTH = Lq;
    link.queueTruncated = false;
  }
  placeFarEndPoint(link);
  // Equivalent traffic: 0.1726 x VPH x EF is then the idle emission of one
  // vehicle per 6 metres in each lane over the red fraction of the cycle.
  hour.EF = 100;
  hour.VPH = ((((hour.idleEmFac * 1000000) / 3600) / 6) * link.NLANES) * link.redRatio / 17.26f;
}

}  // namespace

float laneCapacity(const LinkHour& hour) {
  const float S = static_cast<float>(hour.saturationFlowRate);
  const float C = static_cast<float>(hour.cycleLength);
  const float G = static_cast<float>(hour.cycleLength - hour.redTime);
  return std::trunc(S / C * (G - 2 - hour.clearanceLostTime));
}

void computeQueues(RunState& state) {
  for (int l = 1; l <= state.linkCount; ++l) {
    if (!isQueue(state.links[l]) || state.linkHours[l].linkActive != 1) continue;
    computeQueue(state.links[l], state.linkHours[l]);
  }
}
