# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build demo test bench sanitize fuzz clean deck-deps

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo && cp -r examples/intersection/. $(BUILD)/demo/
	cd $(BUILD)/demo && ../tarnwick
	@echo
	@echo "Demo outputs are in $(BUILD)/demo/ (see tarnk.ctl there for the eight file names)."
	@cd $(BUILD)/demo && ../tarnwick-map
	@echo "Open $(BUILD)/demo/tarnwick-map.svg in a web browser to see the site and its results."

test: deck-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The full-year CO and PM benchmark decks (slow, not part of `make test`).
bench: build
	bench/run_bench.sh $(BUILD)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# Long fuzzing of every reader (clang with libFuzzer): FUZZ_RUNS executions
# each, continuing the corpus kept in build-fuzzers/work/.
FUZZ_RUNS ?= 10000000
fuzz:
	fuzz/run_fuzzers.sh -runs=$(FUZZ_RUNS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzzers

# tarnwick-deck needs PROJ and nlohmann-json (Debian packages). As root the
# missing ones are installed, quietly unless that fails; otherwise the exact
# install command is printed and make stops.
DECK_PACKAGES = libproj-dev nlohmann-json3-dev
deck-deps:
	@missing=""; \
	for p in $(DECK_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	    log=$$(mktemp); \
	    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; } >$$log 2>&1 \
	      || { cat $$log; rm -f $$log; echo "Installing$$missing failed."; exit 1; }; \
	    rm -f $$log; \
	  else \
	    echo "tarnwick-deck needs$$missing. Install with:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
