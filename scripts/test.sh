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

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=thread -DQOR_WERROR=ON \
  -DQOR_BUILD_PHP=OFF
cmake --build build/tsan -j "$jobs"
ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 600 -L concurrency

# The PHP module's .phpt suite once more under valgrind's memcheck, in a build without sanitizers
# (the two do not mix). Only the module and the driver library it links are built.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_WERROR=ON
cmake --build build/plain -j "$jobs" --target qor_php
ctest --test-dir build/plain --output-on-failure --timeout 1800 -L php-valgrind
