// A fault that is not a stop of the run (memory refused, a system error, a
// fault of the program itself) ends it as a stop does: one "Internal error:"
// line on the console and in the message file, every written file flushed,
// status 1. The program never aborts with what it had written still held in
// its buffers.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/run_state.h"
#include "core/worker_pool.h"
#include "deck_runner.h"
#include "driver/run_driver.h"

namespace {

// The allocation seam of this test program: while refusalIn is 0 or more,
// it counts allocations down and the one that finds it at 0 is refused.
std::atomic<long> refusalIn{-1};
std::atomic<bool> refusalMade{false};

}  // namespace

void* operator new(std::size_t size) {
  if (refusalIn.load(std::memory_order_relaxed) >= 0 && refusalIn.fetch_sub(1) == 0) {
    refusalMade = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size > 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
// The form that returns null instead of throwing (std::stable_sort's buffer
// takes it) is replaced too: otherwise it would come from the library's (or
// the address sanitizer's) allocator and be freed here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Not inlined, so that the compiler sees no mismatch of new and free.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

namespace fs = std::filesystem;

const fs::path kDeck = fs::path(TARNWICK_SOURCE_DIR) / "tests/decks/pm_single_link";
constexpr const char* kWritten[] = {"msg.out", "work1.tmp", "work2.tmp", "report.out", "links.out", "series.csv"};
constexpr const char* kOutOfMemory = " Internal error: out of memory (std::bad_alloc).";

void copyDeck(const DeckRunner& deck) {
  for (const auto& entry : fs::directory_iterator(kDeck))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), deck.dir() / entry.path().filename());
}

std::string lastLine(const std::string& text, const std::string& lineEnd) {
  if (text.size() < lineEnd.size()) return "";
  const std::string body = text.substr(0, text.size() - lineEnd.size());
  const size_t start = body.rfind('\n');
  return start == std::string::npos ? body : body.substr(start + 1);
}

struct Outcome {
  int status = -1;
  std::string console;
  bool refused = false;
};

// Runs the deck in its directory with the allocation numbered `refusal`
// (from the start of the run; -1 for none) refused. The console has its room
// made beforehand, so that only the program's own allocations are counted.
Outcome runRefusing(const DeckRunner& deck, long refusal) {
  const fs::path previous = fs::current_path();
  fs::current_path(deck.dir());
  auto state = std::make_unique<RunState>();
  state->readClock = steppingClock();
  std::string room;
  room.reserve(1 << 20);
  std::ostringstream console;
  console.str(std::move(room));
  refusalMade = false;
  refusalIn = refusal;
  Outcome outcome;
  outcome.status = runTarnwick(*state, console);
  refusalIn = -1;
  outcome.refused = refusalMade;
  state.reset();
  fs::current_path(previous);
  outcome.console = console.str();
  return outcome;
}

// A fault that is not a stop, raised in the middle of the run (here by the
// start of the hour loop's workers), after the input echo was written.
TEST(InternalError, AFaultThatIsNotAStopIsOneLineAndEveryFileIsKept) {
  if (processorCount() < 2) GTEST_SKIP() << "needs two processors (a worker to start)";
  DeckRunner deck;
  copyDeck(deck);
  const int status = deck.run([](RunState& state) {
    state.startWorker = [](std::function<void()>) -> std::thread { throw std::logic_error("layout (I3 broken"); };
  });
  EXPECT_EQ(status, 1);
  const std::string line = " Internal error: layout (I3 broken.";
  EXPECT_EQ(lastLine(deck.console(), "\n"), line);
  EXPECT_EQ(deck.errors(), "tarnwick: Internal error: layout (I3 broken\n");
  EXPECT_NE(deck.console().find(" ENTERING MAIN PROCESSING LOOP\n"), std::string::npos);
  EXPECT_EQ(deck.console().find("Program terminated normally"), std::string::npos);
  EXPECT_EQ(lastLine(deck.read("msg.out"), "\r\n"), line);
  EXPECT_NE(deck.read("msg.out").find(" ENTERING MAIN PROCESSING LOOP\r\n"), std::string::npos);
  // What the run wrote before the fault is in the files, not lost in a buffer.
  EXPECT_NE(deck.read("report.out").find("VS = "), std::string::npos);
  EXPECT_NE(deck.read("series.csv").find("YYYY,MM,DD,HH,JDY"), std::string::npos);
}

// Memory refused at each allocation of a whole run in turn: the run either
// does without (a worker thread not started) and ends with the same records,
// or stops with the one line, status 1. Nothing aborts.
TEST(InternalError, MemoryRefusedAtAnyPointNeverAbortsTheRun) {
  DeckRunner reference;
  copyDeck(reference);
  const Outcome normal = runRefusing(reference, -1);
  ASSERT_EQ(normal.status, 0);
  int stops = 0, doneWithout = 0;
  for (long refusal = 0;; ++refusal) {
    SCOPED_TRACE(testing::Message() << "allocation " << refusal << " refused");
    DeckRunner deck;
    copyDeck(deck);
    const Outcome outcome = runRefusing(deck, refusal);
    if (!outcome.refused) {
      EXPECT_EQ(outcome.status, 0);
      break;
    }
    if (outcome.status == 0) {
      ++doneWithout;
      EXPECT_EQ(outcome.console, normal.console);
      for (const char* name : kWritten) EXPECT_EQ(deck.read(name), reference.read(name)) << name;
      continue;
    }
    ++stops;
    ASSERT_EQ(outcome.status, 1);
    EXPECT_EQ(lastLine(outcome.console, "\n"), kOutOfMemory);
    EXPECT_EQ(outcome.console.find("Program terminated normally"), std::string::npos);
    const std::string messages = deck.read("msg.out");
    if (!messages.empty()) {
      EXPECT_EQ(lastLine(messages, "\r\n"), kOutOfMemory);
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(stops, 100);
  RecordProperty("refusals_that_stopped", stops);
  RecordProperty("refusals_done_without", doneWithout);
}

}  // namespace
