# Thin wrapper: set-up lives in scripts/, the build in CMake.
BUILD      ?= build
TEST_BUILD ?= build/asan
# Optimised, with the test hook that reports the window's first paint.
BENCH_BUILD ?= build/bench
JOBS       ?= $(shell nproc)

FUZZ_BUILD ?= build/fuzz

.PHONY: all bootstrap build run test test-build windows test-windows bench fuzz package screenshots \
	demo-screenshots soak format clean

all: build

bootstrap:
	@scripts/bootstrap.sh

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# A build left at the default site is the demo: the launcher starts its own demo site.
run: build
	@$(BUILD)/bin/morvathen

package: build
	@scripts/make-package.sh $(BUILD) $(BUILD)/package

test-build: bootstrap
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVATHEN_TEST_BUILD=ON \
		-DMORVATHEN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build windows
	@scripts/run-tests.sh $(TEST_BUILD)

# The Windows platform layer, cross-built with mingw-w64; its tests run under Wine.
WINDOWS_BUILD ?= build/windows

# Its libraries are cross-built once from Debian's source packages (scripts/windows-deps.sh).
windows: bootstrap
	@deps=$$(scripts/windows-deps.sh) && cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DMORVATHEN_WINDOWS_DEPS="$$deps" >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The tests' loopback site runs on this side: the test build's program.
test-windows: windows
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVATHEN_TEST_BUILD=ON \
		-DMORVATHEN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS) --target morvathen-windows-test-site
	@WINDOWS_BUILD=$(WINDOWS_BUILD) TEST_BUILD=$(TEST_BUILD) scripts/run-windows-tests.sh

bench: bootstrap
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVATHEN_TEST_BUILD=ON \
		-DMORVATHEN_SANITIZE=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target morvathen morvathen-bench-hash \
		morvathen-bench-status morvathen-bench-download morvathen-bench-bare-window
	@scripts/run-bench.sh $(BENCH_BUILD)

# The fuzz targets round after round, ten minutes each, until stopped.
fuzz: bootstrap
	@scripts/run-fuzz.sh $(FUZZ_BUILD) 0

# Every view in every language (or in LANGUAGES="en fr ..."), in the real window under Xvfb
# (not part of `make test`).
screenshots: test-build
	@scripts/take-screenshots.sh $(TEST_BUILD)

# The README's pictures: the demo played through the page, in the real window under Xvfb.
demo-screenshots: test-build
	@scripts/take-screenshots.sh --demo $(TEST_BUILD) docs/screenshots

# The real window of the test build under Xvfb, SOAK_MINUTES (5) long, through page actions,
# events and demo site failures (not part of `make test`).
SOAK_MINUTES ?= 5
soak: test-build
	@SOAK_MINUTES=$(SOAK_MINUTES) scripts/run-soak.sh $(TEST_BUILD)

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
