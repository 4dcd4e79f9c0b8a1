# Thin wrapper: set-up lives in scripts/, the build in CMake.
BUILD      ?= build
TEST_BUILD ?= build/asan
# Optimised, with the test hook that reports the window's first paint.
BENCH_BUILD ?= build/bench
JOBS       ?= $(shell nproc)

.PHONY: all bootstrap build run test test-build bench format clean

all: build

bootstrap:
	@scripts/bootstrap.sh

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/morvathen

test-build: bootstrap
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVATHEN_TEST_BUILD=ON \
		-DMORVATHEN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build
	@scripts/run-tests.sh $(TEST_BUILD)

bench: bootstrap
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVATHEN_TEST_BUILD=ON \
		-DMORVATHEN_SANITIZE=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target morvathen morvathen-bench-hash \
		morvathen-bench-status morvathen-bench-download morvathen-bench-bare-window
	@scripts/run-bench.sh $(BENCH_BUILD)

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
