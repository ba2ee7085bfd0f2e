#!/usr/bin/env bash
# Installs what is missing, builds every test with ASan+UBSan and runs them all, then runs the
# tests labelled "concurrency" again in a ThreadSanitizer build. Any failure or sanitizer report
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=address -DQOR_WERROR=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
# The PHP suites belong to that run; a configuration that left them out (no shared sanitizer
# runtimes for the PHP engine to preload) must not pass unnoticed.
php_tests=$(ctest --test-dir build/asan -N -L '^php$' | sed -n 's/^Total Tests: //p')
if [ "${php_tests:-0}" -eq 0 ]; then
  echo "test.sh: the PHP tests are missing from build/asan" >&2
  exit 1
fi

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=thread -DQOR_WERROR=ON \
  -DQOR_BUILD_PHP=OFF
cmake --build build/tsan -j "$jobs"
ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 600 -L concurrency

# Every libFuzzer target (tests/fuzz/<name>_fuzzer.cpp) for a bounded time each, in a clang
# ASan+UBSan build, starting from its checked-in corpus tests/fuzz/corpus/<name>/. New inputs go
# to a scratch folder; an input that finds a fault is left as build/fuzz/crash-* (add it to the
# corpus with the fix). The gcc build above has already checked warnings, so clang's do not fail
# this step.
fuzz_seconds=${QOR_FUZZ_SECONDS:-60}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SANITIZE=address -DQOR_BUILD_FUZZERS=ON \
  -DQOR_BUILD_PHP=OFF -DQOR_BUILD_SIM=OFF
cmake --build build/fuzz -j "$jobs" --target qor_fuzzers
for fuzzer in build/fuzz/tests/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzzer)
  scratch=$(mktemp -d)
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix=build/fuzz/ -print_final_stats=1 "$scratch" "tests/fuzz/corpus/$name"
  rm -rf "$scratch"
done

# The PHP module's .phpt suite twice more in a build without sanitizers: first with the engine's
# own allocator, as PHP runs in production (the sanitized run, and valgrind's, route the engine's
# allocations through malloc, which hides memory a request leaves behind past its end: the engine
# takes a request's memory back whole), then under valgrind's memcheck (the two do not mix with
# the sanitizers). Only what the suite runs is built: the module (with the driver it links), the
# simulated clusters of its network tests and the runner of its multi-request tests.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_WERROR=ON
cmake --build build/plain -j "$jobs" --target qor_php qor-sim qor_php_embed_runner
ctest --test-dir build/plain --output-on-failure --timeout 600 -R '^php_phpt$' --no-tests=error
ctest --test-dir build/plain --output-on-failure --timeout 1800 -L php-valgrind --no-tests=error
