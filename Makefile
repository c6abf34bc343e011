# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# The build's own makes run inside this one: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all configure configure-programs build programs demo test bench check-elementary-math sanitize fuzz clean engine-deps test-deps

all: build

# CMake's configure report goes to a log; it is shown when configuring fails.
# The demo and the tests share $(BUILD) and each says whether the tests are
# part of it: the demo's configuration needs neither GoogleTest nor Python,
# the tests' needs both. CMAKE_FLAGS passes more settings to CMake.
CMAKE_FLAGS ?=
configure = @mkdir -p $(BUILD) && \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$(1) $(CMAKE_FLAGS) \
	  >$(BUILD)/configure.log || { cat $(BUILD)/configure.log; exit 1; }

# The tests need GoogleTest and Python: a demo's configuration that hid them
# from CMake (CMAKE_FLAGS) does not hide them from the tests' in $(BUILD).
configure: engine-deps
	$(call configure,ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Python3=OFF)

configure-programs: engine-deps
	$(call configure,OFF)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The programs alone, without the tests.
programs: configure-programs
	@cmake --build $(BUILD) -j $(JOBS) --target tarnwick tarnwick-map tarnwick-compare

demo: programs
	@rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo && cp -r examples/intersection/. $(BUILD)/demo/
	$(BUILD)/tarnwick -C $(BUILD)/demo
	@echo
	@echo "Demo outputs are in $(BUILD)/demo/ (see tarnk.ctl there for the eight file names)."
	@$(BUILD)/tarnwick-map -C $(BUILD)/demo
	@echo "Open $(BUILD)/demo/tarnwick-map.svg in a web browser to see the site and its results."

# After CTest's summary, each skipped test by name with its reason (a lane
# set this processor cannot run, a check whose tool is missing).
test: test-deps build
	@cd $(BUILD) && { ctest --output-on-failure -j $(JOBS); status=$$?; \
	  python3 $(CURDIR)/tests/skipped_tests.py $(abspath $(BUILD)); exit $$status; }

# The full-year CO and PM benchmark decks (slow, not part of `make test`).
bench: build
	bench/run_bench.sh $(BUILD)

# The program's exponential, power and arc tangent, one at a time and in
# the lanes of every instruction set this processor runs, and its logarithm,
# sine and cosine, against the digests of the C library's results
# (tests/core/elementary_math_digests.txt) at every float argument, every x
# for each exponent used and 2^30 random pairs; then its double sine,
# cosine, tangent, arc sine and arc cosine against the C library itself
# (hours on two threads; not part of `make test`). CHECK_ARGS narrows it,
# e.g. CHECK_ARGS="--forms scalar,AVX2 --families exp,atan --acos-count 1000000".
check-elementary-math: configure
	@cmake --build $(BUILD) -j $(JOBS) --target elementary_math_check
	$(BUILD)/tests/elementary_math_check $(CHECK_ARGS)

# Optimised with debugging information: the lane kernels' and elementary
# functions' tests take every instruction set over millions of arguments,
# which unoptimised vector code could not finish within the tests' time limit.
sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -E "$(SANITIZE_LEFT_OUT)"

# Left out of the sanitizers' run only (make test runs it): the one-lane
# set's sample of the elementary functions, tens of millions of arguments
# through Highway's one-lane code, takes far beyond the tests' time limit
# under the sanitizers; the same set's other tests (its element, walk,
# special-argument and multiply-add tests) run there.
SANITIZE_LEFT_OUT = LaneMath\.SampleBlocksMatchTheLibraryDigests/SCALAR$$

# Long fuzzing of every reader (clang with libFuzzer): FUZZ_RUNS executions
# each, continuing the corpus kept in build-fuzzers/work/.
FUZZ_RUNS ?= 10000000
fuzz:
	fuzz/run_fuzzers.sh -runs=$(FUZZ_RUNS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzzers

# Debian packages beyond the compiler and CMake: Highway for the program
# itself (`make demo`); for the tests also PROJ and nlohmann-json for
# tarnwick-deck, and GNU parallel for the many-decks recipe. As root the
# missing ones are installed, quietly unless that fails; otherwise the exact
# install command is printed and make stops. Chromium, for the test of
# tarnwick-map --html, is installed the same way when it can be; where it
# cannot, that test is skipped and says so.
ENGINE_PACKAGES = libhwy-dev
TEST_PACKAGES = libproj-dev nlohmann-json3-dev parallel
BROWSER_PACKAGES = chromium
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	    log=$$(mktemp); \
	    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; } >$$log 2>&1 \
	      || { cat $$log; rm -f $$log; echo "Installing$$missing failed."; exit 1; }; \
	    rm -f $$log; \
	  else \
	    echo "$(2) need$$missing. Install with:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef
engine-deps:
	$(call install_missing,$(ENGINE_PACKAGES),The programs)
test-deps: engine-deps
	@missing=""; \
	for p in $(BROWSER_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ] && [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	  { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; } >/dev/null 2>&1 \
	    || echo "Installing$$missing failed: the test of tarnwick-map --html will be skipped."; \
	elif [ -n "$$missing" ]; then \
	  echo "Without$$missing the test of tarnwick-map --html is skipped. Install with:"; \
	  echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	fi
	$(call install_missing,$(TEST_PACKAGES),The tests)
