#!/usr/bin/env bash
# Runs every test: the back end's (CTest, under the sanitizers), then the page's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Most tests wait on sockets, processes and timers, so more run at once than there are cores.
ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) * 3 ))"

# The Windows platform layer under Wine (built by make windows).
TEST_BUILD="$build" scripts/run-windows-tests.sh

# The parsers of outside input under libFuzzer, a few seconds each (make fuzz runs them at length).
scripts/run-fuzz.sh build/fuzz 3

# The page's tests; the contract test among them runs the test build's host.
(cd ui && MORVATHEN_TEST_BUILD="$build" npm test --silent)
# The page's lint and formatting: ESLint with typescript-eslint and the hooks rules, then Prettier.
(cd ui && npm run --silent lint && npm run --silent format:check)
scripts/run-page-e2e.sh "$build"
