# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# The build's own makes run inside this one: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all configure configure-programs build programs demo test bench check-elementary-math check-sun-records check-decimal-texts sanitize fuzz clean engine-deps test-deps dist windows-deps windows-programs windows-check arm64-deps arm64-check arm64-unit platform-deps platform-check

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

# The met companion's stability classes with its own sine, cosine, tangent,
# arc sine and arc cosine against the same with the C library's, for sites
# over the globe and every hour of four years from 1950 to 2050 (about a quarter
# of an hour on two threads; not part of `make test`).
check-sun-records: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sun_records_check
	$(BUILD)/tests/sun_records_check

# The six-digit texts of the records (to_chars) against this machine's
# printf "%g" at every float (about seven minutes on two threads; not part
# of `make test`, which checks every 4099th).
check-decimal-texts: configure
	@cmake --build $(BUILD) -j $(JOBS) --target six_digit_check
	$(BUILD)/tests/six_digit_check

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

# The packages, in $(BUILD)/dist/, each with its SHA-256 checksum file: the
# Linux x86-64 tarball (every program, tarnwick-deck included, so PROJ and
# nlohmann-json are needed to build it) and the Windows zip (the programs
# but tarnwick-deck, cross-built as for windows-check, the manual pages as
# web pages). The tarball is then tried as a user would: unpacked
# elsewhere, its tarnwick runs the example deck with the Highway library it
# carries.
DIST_PACKAGES = libproj-dev nlohmann-json3-dev
dist: engine-deps windows-programs
	$(call install_missing,$(DIST_PACKAGES),The packages)
	$(call configure,OFF)
	@cmake --build $(BUILD) -j $(JOBS)
	@rm -rf $(BUILD)/dist && cd $(BUILD) && cpack -B dist >dist.log || { cat dist.log; exit 1; }
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cd $(WINDOWS_BUILD) && cpack -B $(abspath $(BUILD))/dist >dist.log || { cat dist.log; exit 1; }
	@rm -rf $(BUILD)/dist/_CPack_Packages
	@tests/packages/try_packages.sh $(BUILD)/dist
	@ls -l $(BUILD)/dist

# Long fuzzing of every reader (clang with libFuzzer): FUZZ_RUNS executions
# each, continuing the corpus kept in build-fuzzers/work/.
FUZZ_RUNS ?= 10000000
fuzz:
	fuzz/run_fuzzers.sh -runs=$(FUZZ_RUNS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzzers $(WINDOWS_BUILD) $(ARM64_BUILD)

# The Windows programs, cross-built with MinGW-w64 (cmake/x86_64-w64-mingw32.cmake)
# in $(WINDOWS_BUILD), and every pinned deck and example run under Wine with
# every lane set this processor runs, followed by tarnwick-map and
# tarnwick-compare, and tarnwick-met on its example, against the Linux
# build's runs (tests/platforms/platform_decks.py): any difference fails.
# Highway has no MinGW package: its library is built from Debian's source
# package (fetched into $(WINDOWS_BUILD)/highway, never committed) with the
# same toolchain. Wine keeps its own prefix in $(WINDOWS_BUILD)/wine, made
# at its first start.
WINDOWS_BUILD ?= build-windows
WINDOWS_HWY = $(WINDOWS_BUILD)/highway
WINDOWS_PROGRAMS = tarnwick tarnwick-met tarnwick-compare tarnwick-map
WINDOWS_KERNELS = avx512 avx2 sse4 ssse3 scalar reference
WINE ?= $(firstword $(wildcard /usr/lib/wine/wine64) wine64)
windows-programs: windows-deps
	@if [ ! -f $(WINDOWS_HWY)/install/lib/libhwy.a ]; then \
	  rm -rf $(WINDOWS_HWY) && mkdir -p $(WINDOWS_HWY) && \
	  { cd $(WINDOWS_HWY) && apt-get source highway && \
	    cmake -S highway-* -B build -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(abspath $(WINDOWS_HWY))/install \
	      -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DHWY_ENABLE_CONTRIB=OFF \
	      -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_TESTS=OFF && \
	    cmake --build build -j $(JOBS) && cmake --install build; } >$(abspath $(WINDOWS_HWY))/build.log 2>&1 \
	  || { cat $(WINDOWS_HWY)/build.log; echo "Building Highway for Windows failed."; exit 1; }; \
	fi
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -Dhwy_DIR=$(abspath $(WINDOWS_HWY))/install/lib/cmake/hwy \
	  >$(WINDOWS_BUILD)/configure.log || { cat $(WINDOWS_BUILD)/configure.log; exit 1; }
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target $(WINDOWS_PROGRAMS)
windows-check: windows-programs programs
	@cmake --build $(BUILD) -j $(JOBS) --target tarnwick-met
	WINEDEBUG=-all WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine python3 tests/platforms/platform_decks.py \
	  --source-dir . --native-dir $(BUILD) --other-dir $(WINDOWS_BUILD) --suffix .exe --wine-paths \
	  --companions --jobs $(JOBS) $(foreach k,$(WINDOWS_KERNELS),--run "$(k)=$(WINE)")

# The other platforms (not part of `make test`): the tools of the Windows and
# ARM64 builds, and every pinned deck and example run on both against this
# machine's build, byte for byte.
platform-deps: windows-deps arm64-deps
platform-check: windows-check arm64-check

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
# The Windows build and its check (not part of test-deps: a plain
# `make test` installs no Wine): the MinGW-w64 cross compiler with POSIX
# threads, Wine, and the archive's source lines with dpkg-dev for Highway's
# source package.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev mandoc
DEB_SRC_LIST = /etc/apt/sources.list.d/tarnwick-deb-src.sources
define deb_src_lines
Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n
endef
windows-deps:
	@if ! apt-cache showsrc highway 2>/dev/null | grep -q '^Package: highway'; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    printf '$(deb_src_lines)' >$(DEB_SRC_LIST) && apt-get update >/dev/null 2>&1 \
	      || { echo "Adding the archive's source lines failed."; exit 1; }; \
	  else \
	    echo "Highway's source package needs the archive's source lines. Add them with:"; \
	    echo "  printf '$(deb_src_lines)' | sudo tee $(DEB_SRC_LIST) >/dev/null && sudo apt-get update"; \
	    exit 1; \
	  fi; \
	fi
	$(call install_missing,$(WINDOWS_PACKAGES),The Windows build)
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

# The Linux ARM64 build, cross-compiled and run under qemu-user (not part of
# `make test`): Debian's aarch64 cross compiler, Highway for arm64 through
# multiarch, and qemu's user-mode emulator. As root the arm64 architecture is
# added and the missing packages installed; otherwise the exact commands are
# printed and make stops.
ARM64_PACKAGES = g++-aarch64-linux-gnu libhwy-dev:arm64 libgtest-dev:arm64 qemu-user
arm64-deps:
	@if ! dpkg --print-foreign-architectures | grep -qx arm64; then \
	  if [ "$$(id -u)" = 0 ]; then dpkg --add-architecture arm64; \
	  else \
	    echo "The ARM64 build needs the arm64 architecture and$(foreach p,$(ARM64_PACKAGES), $(p)). Install with:"; \
	    echo "  sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install -y $(ARM64_PACKAGES)"; \
	    exit 1; \
	  fi; \
	fi
	$(call install_missing,$(ARM64_PACKAGES),The ARM64 build)

# The programs cross-built for Linux ARM64 in build-arm64/, and every pinned
# deck and example deck run by them under qemu-user against this machine's
# build, byte for byte, once for every ARM lane set (each on an emulated
# processor that has it: qemu's `max` has SVE2, the A64FX SVE, the
# Cortex-A57 NEON alone) and for the reference; SVE2 also at the shortest
# and longest vector lengths, and the sets Highway keeps for 128-bit SVE2
# and 256-bit SVE at those lengths. Fails on any difference.
ARM64_BUILD = build-arm64
ARM64_RUNS = --run "reference=qemu-aarch64 -cpu max" \
	--run "neon=qemu-aarch64 -cpu cortex-a57" \
	--run "sve=qemu-aarch64 -cpu a64fx" \
	--run "sve2=qemu-aarch64 -cpu max" \
	--run "sve2=qemu-aarch64 -cpu max,sve-default-vector-length=16" \
	--run "sve2=qemu-aarch64 -cpu max,sve-default-vector-length=256" \
	--run "sve2-128=qemu-aarch64 -cpu max,sve-default-vector-length=16" \
	--run "sve-256=qemu-aarch64 -cpu max,sve-default-vector-length=32"
arm64-check: arm64-deps programs
	@mkdir -p $(ARM64_BUILD) && \
	  cmake -S . -B $(ARM64_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS) \
	    >$(ARM64_BUILD)/configure.log || { cat $(ARM64_BUILD)/configure.log; exit 1; }
	@cmake --build $(ARM64_BUILD) -j $(JOBS) --target tarnwick tarnwick-met tarnwick-compare tarnwick-map
	@cmake --build $(BUILD) -j $(JOBS) --target tarnwick-met
	python3 tests/platforms/platform_decks.py --source-dir . --native-dir $(BUILD) --other-dir $(ARM64_BUILD) \
	  --companions --jobs $(JOBS) $(ARM64_RUNS)

# The core and dispersion test programs cross-built in build-arm64/ and run
# under qemu's `max` processor, which runs every ARM lane set: the
# elementary functions one at a time (fused multiply-adds on ARM) and every
# lane set against the one-at-a-time code. Not part of `make test` (several
# minutes under the emulator).
arm64-unit: arm64-deps
	@mkdir -p $(ARM64_BUILD) && \
	  cmake -S . -B $(ARM64_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(CMAKE_FLAGS) \
	    >$(ARM64_BUILD)/configure.log || { cat $(ARM64_BUILD)/configure.log; exit 1; }
	@cmake --build $(ARM64_BUILD) -j $(JOBS) --target core_tests dispersion_tests
	QEMU_CPU=max qemu-aarch64 $(ARM64_BUILD)/tests/core_tests --gtest_brief=1
	QEMU_CPU=max qemu-aarch64 $(ARM64_BUILD)/tests/dispersion_tests --gtest_brief=1
