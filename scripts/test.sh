#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: once in a normal
# build and once with AddressSanitizer (leak checks on) and UndefinedBehaviorSanitizer;
# then runs every libFuzzer target for a bounded time. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/bootstrap.sh

jobs=$(nproc)
fuzz_seconds=${ARD_FUZZ_SECONDS:-30}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build

# A private print server for the tests that hand jobs to CUPS.
if [ -x scripts/cupsd-test.sh ]; then
  eval "$(scripts/cupsd-test.sh start)"
  trap 'scripts/cupsd-test.sh stop >/dev/null 2>&1 || true' EXIT
fi

echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARD_SANITIZE=ON -DARD_BENCH=OFF >/dev/null
ninja -C build-sanitize
# LeakSanitizer is on: a leak fails its test. Only leaks inside system libraries are
# suppressed, each named in tests/support/lsan.supp.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 900

echo "== fuzzing (${fuzz_seconds}s per target)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DARD_FUZZ=ON -DARD_TESTS=OFF -DARD_BENCH=OFF -DARD_HOST=OFF >/dev/null
ninja -C build-fuzz
bash scripts/run-fuzzers.sh build-fuzz "$fuzz_seconds"
