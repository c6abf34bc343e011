// An observer of the hour loop sees each computed hour's work and changes
// no record.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/hour_loop_observer.h"
#include "deck_runner.h"

namespace fs = std::filesystem;

namespace {

struct CountingObserver : HourLoopObserver {
  int passesEnded = 0;
  long long hours = 0, cells = 0, elements = 0;
  void afterMainPass() override { passesEnded += 1; }
  void hourComputed(const HourWork& work) override {
    hours += 1;
    cells += work.cells;
    elements += work.elements;
    EXPECT_GE(work.cellSeconds, 0);
    EXPECT_GE(work.workerBusySeconds, 0);
  }
};

TEST(HourLoopObserver, SeesEveryComputedHoursWorkAndChangesNoRecord) {
  DeckRunner deck;
  deck.copyDeck(fs::path(TARNWICK_SOURCE_DIR) / "tests/decks/pm_single_link");
  ASSERT_EQ(deck.run(), 0);
  const auto unobserved = deck.snapshot();

  CountingObserver observer;
  ASSERT_EQ(deck.run([&](RunState& state) { state.observer = &observer; }), 0);
  EXPECT_EQ(deck.snapshot(), unobserved);
  EXPECT_EQ(observer.passesEnded, 1);
  // Both passes: at most 72 hours each, calm hours not computed.
  EXPECT_GT(observer.hours, 72);
  EXPECT_LT(observer.hours, 2 * 72);
  EXPECT_EQ(observer.cells, 2 * observer.hours);  // one link, two receptors
  EXPECT_GT(observer.elements, observer.cells);
}

}  // namespace
