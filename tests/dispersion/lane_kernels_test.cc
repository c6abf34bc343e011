#include "dispersion/lane_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dispersion/dispersion_setup.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"
#include "dispersion/line_source.h"
#include "test_run.h"

// Every lane kernel must give the bits of the one-at-a-time computation, for
// every input. These tests run each kernel this processor has, whatever the
// program would choose, over random sites, hours and elements: receptors
// near the link, on it and far along its line, the elements their walks
// place, and wild elements that reach the kernels' rare branches.

namespace {

constexpr int kMaxRun = 60;

std::uint32_t bitsOf(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
std::uint64_t bitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A random hour, link and receptors, CO or PM, with every link type.
struct RandomSite {
  TestRun run;
  HourSetup hour;
  LinkSetup link;
  std::vector<ReceptorPlace> places;

  explicit RandomSite(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    RunState& state = run.state;
    const char* types[] = {"AG", "BR", "FL", "DP"};
    Link& link = state.links[1];
    link.TYPE = types[random() % 4];
    link.H = link.TYPE == "AG" ? 0.0f : link.TYPE == "DP" ? -10.0f * unit(random) : 10.0f * unit(random);
    link.X1 = 400 * unit(random) - 200;
    link.Y1 = 400 * unit(random) - 200;
    const float length = random() % 8 == 0 ? 0.5f + unit(random) : 5 + 800 * unit(random);
    const float bearing = random() % 8 == 0 ? 90.0f * (random() % 4) : 360 * unit(random);
    link.X2 = link.X1 + length * std::sin(bearing * 0.01745329f);
    link.Y2 = link.Y1 + length * std::cos(bearing * 0.01745329f);
    link.LENGTH = std::sqrt(static_cast<double>(link.X2 - link.X1) * (link.X2 - link.X1) +
                            static_cast<double>(link.Y2 - link.Y1) * (link.Y2 - link.Y1));
    link.BRG = bearing;
    link.W = 3 + 40 * unit(random);
    LinkHour& linkHour = state.linkHours[1];
    linkHour.VPH = 5000 * unit(random);
    linkHour.EF = 50 * unit(random);
    linkHour.linkActive = 1;
    MetHour& met = state.met;
    met.windDirection = random() % 6 == 0 ? 45.0f * (random() % 8) : 360 * unit(random);
    met.windSpeed = 1 + 10 * unit(random);
    met.stabilityClass = 1 + static_cast<int>(random() % 6);
    met.mixHeight = random() % 3 == 0 ? 10000 + 100 * unit(random) : 5 + 3000 * unit(random);
    state.ATIM = 60;
    state.Z0 = 3 + 300 * unit(random);
    if (random() % 2 == 0) {  // PM: settling and deposition
      state.VS = 2 * unit(random);
      state.VD = 2 * unit(random);
    }
    setupDispersion(state);
    hour = setupHour(state);
    this->link = setupLink(hour, link, linkHour);
    const int count = 1 + static_cast<int>(random() % kMaxRun);
    for (int i = 0; i < count; ++i) {
      // Receptors near the link, some on it or on its line.
      Receptor receptor{"R", link.X1 + 600 * unit(random) - 300, link.Y1 + 600 * unit(random) - 300,
                        random() % 5 == 0 ? 0.0f : 0.5f + 20 * unit(random)};
      if (random() % 10 == 0) {  // on the link
        receptor.X = link.X1 + (link.X2 - link.X1) * unit(random);
        receptor.Y = link.Y1 + (link.Y2 - link.Y1) * unit(random);
      } else if (random() % 20 == 0) {  // far along its line, beyond the element ladder's last end
        const float along = 2e4f + 2e5f * unit(random);
        receptor.X = link.X1 + (link.X2 - link.X1) / length * along + 50 * unit(random);
        receptor.Y = link.Y1 + (link.Y2 - link.Y1) / length * along;
      }
      places.push_back({receptor.X, receptor.Y, receptor.Z, receptorFoot(this->link, receptor)});
    }
  }
};

// A float of random sign and magnitude from about 1e-6 to 1e6, now and then 0.
float wildValue(std::mt19937& random) {
  if (random() % 50 == 0) return 0.0f;
  const float magnitude = std::pow(10.0f, std::uniform_real_distribution<float>(-6.0f, 6.0f)(random));
  return random() % 2 ? magnitude : -magnitude;
}

// A placed element, as the tests list them.
struct Placed {
  ElementPlace place;
  int receptor = 0;
};

// Placed elements in the kernels' columns.
struct PlacedList {
  PlacedColumns columns;
  void push(const ElementPlace& place, int receptor) {
    columns.m.push_back(place.m);
    columns.c.push_back(place.c);
    columns.chord.push_back(place.chord);
    columns.x.push_back(place.x);
    columns.receptor.push_back(receptor);
  }
  int size() const { return static_cast<int>(columns.m.size()); }
  PlacedElements view() {
    return {columns.m.data(), columns.c.data(), columns.chord.data(), columns.x.data(), columns.receptor.data()};
  }
};

// The same bits, or both not a number: the sign of a NaN is not fixed by the
// arithmetic (the compiler may take the operands of a multiply in either
// order) and shows in no file, as a total that is not a number stops the run.
template <class Real>
bool same(Real a, Real b) {
  return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b));
}

bool sameResult(const ElementResult& a, const ElementResult& b) {
  return a.outcome == b.outcome && same(a.amount, b.amount);
}

// The set-ups in the kernels' columns.
std::unique_ptr<ReceptorColumns> columnsOf(const std::vector<ReceptorSetup>& receptors) {
  auto columns = std::make_unique<ReceptorColumns>();
  for (std::size_t i = 0; i < receptors.size(); ++i) columns->set(static_cast<int>(i), receptors[i]);
  return columns;
}

bool sameReceptor(const ReceptorSetup& a, const ReceptorSetup& b) {
  const PlumeReceptor &p = a.plume, &q = b.plume;
  return same(a.uDn, b.uDn) && same(a.uUp, b.uUp) && same(p.p, q.p) && same(p.absP, q.absP) &&
         same(p.pTan, q.pTan) && same(p.pSquared, q.pSquared) && same(p.z, q.z) &&
         same(p.rampFactor, q.rampFactor) && same(p.v1Sqrt2Pi, q.v1Sqrt2Pi) && same(p.hsPlusZ, q.hsPlusZ) &&
         same(p.v1HsPlusZ, q.v1HsPlusZ) && same(p.zMinusHs, q.zMinusHs) && same(p.vsZMinusHs, q.vsZMinusHs);
}

}  // namespace

TEST(LaneKernels, TheReferenceComesFirstAndTheChosenSetRunsHere) {
  const auto kernels = laneKernels();
  ASSERT_GE(kernels.size(), 2u);
  EXPECT_EQ(std::string(kernels[0].name), "reference");
  // The narrowest set last: the one every processor of the family runs.
#if defined(__aarch64__)
  EXPECT_EQ(std::string(kernels.back().name), "neon");
#else
  EXPECT_EQ(std::string(kernels.back().name), "scalar");
#endif
  EXPECT_TRUE(chosenLaneKernels().runsHere());
}

// Each lane set by name; a set this processor cannot run is skipped, saying so.
class LaneSet : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    for (const LaneKernels& k : laneKernels())
      if (GetParam() == k.name) set = &k;
    ASSERT_NE(set, nullptr);
    if (!set->runsHere()) GTEST_SKIP() << "this processor cannot run the " << set->name << " lane kernels";
  }
  const LaneKernels* set = nullptr;
};

std::vector<std::string> laneSetNames() {
  std::vector<std::string> names;
  for (const LaneKernels& k : laneKernels())
    if (k.target != 0) names.push_back(k.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EverySet, LaneSet, testing::ValuesIn(laneSetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// About two million elements and a hundred thousand receptors.
TEST_P(LaneSet, GivesTheBitsOfTheOneAtATimeComputation) {
  std::mt19937 random(20261216);
  const LaneKernels& reference = laneKernels()[0];
  long long elementsCompared = 0, receptorsCompared = 0;
  long long amounts = 0, dropped = 0, nonZero = 0;
  for (int site = 0; site < 6000; ++site) {
    RandomSite s(random);
    const int count = static_cast<int>(s.places.size());
    auto expectedColumns = std::make_unique<ReceptorColumns>(), got = std::make_unique<ReceptorColumns>();
    reference.setupReceptors(s.hour, s.link, s.places.data(), count, *expectedColumns);
    std::vector<ReceptorSetup> expected(count);
    for (int i = 0; i < count; ++i) expected[i] = expectedColumns->at(i);

    // The elements the walk places, then wild ones.
    PlacedList placed;
    ElementLadder ladder;
    buildLadder(ladder, s.link.W, s.link.g);
    for (int i = 0; i < count; ++i)
      walkElements(expected[i].uDn, expected[i].uUp, ladder, [&](float e1, float e2) -> ElementResult {
        ElementPlace place;
        if (!placeElement(s.link.plume, expected[i].plume, e1, e2, place)) return {ElementOutcome::behind, 0};
        placed.push(place, i);
        return {ElementOutcome::dropped, 0};
      });
    for (int n = 0; n < 250; ++n) {
      const float m = std::fabs(wildValue(random));
      const float chord = random() % 4 ? s.link.plume.wOverSin : m / s.link.plume.cosAlpha;
      const float x = random() % 3 ? wildValue(random) : chord * (2 * (random() % 1000) / 1000.0f - 1);
      placed.push({m, wildValue(random), chord, x}, static_cast<int>(random() % count));
    }
    std::vector<ElementResult> want(placed.size()), have(placed.size());
    reference.evaluateElements(s.hour.plume, s.link.plume, *expectedColumns, count, placed.view(), placed.size(),
                               want.data());
    for (const ElementResult& r : want) {
      amounts += r.outcome == ElementOutcome::amount;
      dropped += r.outcome == ElementOutcome::dropped;
      nonZero += r.amount != 0;
    }

    set->setupReceptors(s.hour, s.link, s.places.data(), count, *got);
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(sameReceptor(got->at(i), expected[i]))
          << "site " << site << ", receptor " << i << " at " << s.places[i].X << ", " << s.places[i].Y;
    receptorsCompared += count;
    // Any count, so that the last block of lanes is partly filled.
    const int taken = placed.size() - static_cast<int>(random() % 8);
    set->evaluateElements(s.hour.plume, s.link.plume, *expectedColumns, count, placed.view(), taken, have.data());
    for (int i = 0; i < taken; ++i)
      ASSERT_TRUE(sameResult(have[i], want[i]))
          << "site " << site << ", element " << i << " (m " << placed.columns.m[i] << ", c " << placed.columns.c[i]
          << ", chord " << placed.columns.chord[i] << ", x " << placed.columns.x[i] << "): amount " << have[i].amount
          << " against " << want[i].amount;
    elementsCompared += taken;
  }
  // Every outcome was reached, and most of the elements have an amount.
  EXPECT_GT(dropped, 1000);
  EXPECT_GT(nonZero, 100000);
  EXPECT_GT(amounts, 1000000);
  std::printf("The %s kernels: %lld elements and %lld receptors, every bit as one at a time (NaN signs aside).\n",
              set->name, elementsCompared, receptorsCompared);
  EXPECT_GT(elementsCompared, 1500000);
  EXPECT_GT(receptorsCompared, 100000);
}

namespace {

// A kernel set's walks of the receptors: each receptor's placed elements
// in order, whether its walk reached the cap, and the elements taken.
struct Walks {
  std::vector<std::vector<Placed>> placed;
  std::vector<bool> capped;
  long long taken = 0;
};

Walks walkWith(const LaneKernels& kernels, const PlumeLink& link, const ElementLadder& ladder,
               const std::vector<ReceptorSetup>& receptors) {
  const int count = static_cast<int>(receptors.size());
  PlacedColumns columns;  // grown by the walk from nothing
  PlacedBuffer buffer = placedBuffer(columns);
  bool capped[kMaxRun];
  Walks walks;
  const int placed = kernels.walkReceptors(link, ladder, *columnsOf(receptors), count, buffer, capped, walks.taken);
  walks.placed.resize(count);
  for (int e = 0; e < placed; ++e)
    walks.placed.at(columns.receptor[e]).push_back({placeOf(buffer.elements, e), columns.receptor[e]});
  walks.capped.assign(capped, capped + count);
  return walks;
}

bool samePlace(const Placed& a, const Placed& b) {
  return a.receptor == b.receptor && same(a.place.m, b.place.m) && same(a.place.c, b.place.c) &&
         same(a.place.chord, b.place.chord) && same(a.place.x, b.place.x);
}

}  // namespace

// The walks of the random sites' receptors, then of wild link ends (not a
// number, infinite, reversed, far beyond the ladder) on wild ladders (the
// narrowest widths, ratios that are not a number or make the ends fall):
// the set places the elements of the one-at-a-time walk, in the same order,
// and takes as many.
TEST_P(LaneSet, WalksAsTheOneAtATimeWalk) {
  std::mt19937 random(20261217);
  const auto kernels = laneKernels();
  long long placedCompared = 0;
  long long cappedWalks = 0, beyondLadder = 0;
  for (int site = 0; site < 1000; ++site) {
    RandomSite s(random);
    const int count = static_cast<int>(s.places.size());
    auto columns = std::make_unique<ReceptorColumns>();
    kernels[0].setupReceptors(s.hour, s.link, s.places.data(), count, *columns);
    std::vector<ReceptorSetup> receptors(count);
    for (int i = 0; i < count; ++i) receptors[i] = columns->at(i);
    ElementLadder ladder;
    if (site % 3 == 0) {
      const float widths[] = {1e-3f, 0.3f, 1e-30f, std::numeric_limits<float>::denorm_min(), -0.3f};
      // Ratios below 1 and not a number make walks that reach the cap.
      const float ratios[] = {1.1f, 1.5f, 4.0f, 1.1f, 0.5f, -1.5f, NAN};
      buildLadder(ladder, widths[random() % 5], ratios[random() % 25 ? random() % 4 : 4 + random() % 3]);
      for (ReceptorSetup& r : receptors) {
        if (random() % 3) continue;
        const float ends[] = {wildValue(random), wildValue(random), NAN, INFINITY, -INFINITY, 0.0f};
        r.uDn = ends[random() % 6];
        r.uUp = ends[random() % 6];
      }
      if (site % 30 == 0) {
        // An upwind phase that soon ends, then a downwind phase on falling
        // elements that walks on to the cap, counted from the turn.
        buildLadder(ladder, 0.3f, 0.5f);
        receptors[0].uDn = -100;
        receptors[0].uUp = 0.5f;
      } else if (site % 30 == 15) {
        // A ladder whose ends alternate in sign: an end past the sixteenth
        // can be short of the near end when the sixteenth is not.
        buildLadder(ladder, -0.3f, -1.5f);
        receptors[0].uDn = 0.1f;
        receptors[0].uUp = 50;
      }
    } else {
      buildLadder(ladder, s.link.W, s.link.g);
      // Link ends on the ladder's ends exactly, the first element of a
      // phase found at every block edge of the ladder.
      if (site % 3 == 1)
        for (ReceptorSetup& r : receptors) {
          if (random() % 2) continue;
          const float end = ladder.ends[random() % kLadderSize];
          if (random() % 2) r.uDn = end; else r.uUp = -end;
          if (!(r.uDn < r.uUp)) std::swap(r.uDn, r.uUp);
        }
    }
    const Walks want = walkWith(kernels[0], s.link.plume, ladder, receptors);
    for (int i = 0; i < count; ++i) {
      cappedWalks += want.capped[i];
      beyondLadder += want.placed[i].size() > kLadderSize;
    }
    const Walks have = walkWith(*set, s.link.plume, ladder, receptors);
    ASSERT_EQ(have.taken, want.taken) << "site " << site;
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(have.capped[i], want.capped[i]) << "site " << site << ", receptor " << i;
      ASSERT_EQ(have.placed[i].size(), want.placed[i].size())
          << "site " << site << ", receptor " << i << " from " << receptors[i].uDn << " to " << receptors[i].uUp;
      for (size_t e = 0; e < want.placed[i].size(); ++e) {
        const ElementPlace &a = have.placed[i][e].place, &b = want.placed[i][e].place;
        ASSERT_TRUE(samePlace(have.placed[i][e], want.placed[i][e]))
            << "site " << site << ", receptor " << i << ", element " << e << " (m, c, chord, x " << a.m << ", " << a.c
            << ", " << a.chord << ", " << a.x << " against " << b.m << ", " << b.c << ", " << b.chord << ", " << b.x
            << ")";
      }
      placedCompared += static_cast<long long>(want.placed[i].size());
    }
  }
  std::printf("%lld walks reached the cap, %lld went beyond the ladder.\n", cappedWalks, beyondLadder);
  EXPECT_GT(cappedWalks, 100);
  EXPECT_GT(beyondLadder, 100);
  std::printf("The %s walks: %lld elements placed as one at a time.\n", set->name, placedCompared);
  EXPECT_GT(placedCompared, 100000);
}

// Rows of every length up to a full one, their cells random values, the
// halves where rounding to tenths turns, and the ends of the float range;
// in hours with wind and calm ones. The set rounds each cell as one at a
// time does, to the bit, and leaves the cells after the row as they were.
TEST_P(LaneSet, RoundsRowsToTenthsAsOneAtATime) {
  std::mt19937 random(20261218);
  const float specials[] = {0.0f, -0.0f, 0.05f, -0.05f, 0.04999999f, 0.15f, -0.25f, 1e-40f, -1e-40f,
                            838860.75f, -838860.75f, 8388608.0f, 3e9f, -3e9f, 3.4e37f,
                            std::numeric_limits<float>::max(), INFINITY, -INFINITY, NAN, -NAN};
  const auto kernels = laneKernels();
  long long cellsCompared = 0;
  for (int round = 0; round < 200; ++round) {
    for (int count = 0; count <= kMaxRun; ++count) {
      std::vector<float> want(count + 4);
      for (float& v : want) {
        const int kind = static_cast<int>(random() % 4);
        v = kind == 0   ? specials[random() % std::size(specials)]
            : kind == 1 ? (static_cast<int>(random() % 20001) - 10000) / 10.0f + 0.05f
                        : wildValue(random);
      }
      std::vector<float> have = want;
      const float calmFactor = random() % 5 ? 1.0f : 0.0f;
      kernels[0].roundTenths(want.data(), count, calmFactor);
      set->roundTenths(have.data(), count, calmFactor);
      for (int i = 0; i < count + 4; ++i)
        ASSERT_EQ(bitsOf(have[i]), bitsOf(want[i])) << "row of " << count << ", cell " << i << ": " << have[i]
                                                    << " against " << want[i];
      cellsCompared += count;
    }
  }
  std::printf("The %s rounding: %lld cells as one at a time.\n", set->name, cellsCompared);
}
