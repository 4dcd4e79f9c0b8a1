# Thin wrapper: set-up lives in scripts/, the build in CMake.
BUILD      ?= build
TEST_BUILD ?= build/asan
JOBS       ?= $(shell nproc)

.PHONY: all bootstrap build run test test-build bench screenshots format clean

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

bench: build
	@scripts/run-bench.sh $(BUILD)

# Every view in English and French, in the real window under Xvfb (not part of `make test`).
screenshots: test-build
	@scripts/take-screenshots.sh $(TEST_BUILD)

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
