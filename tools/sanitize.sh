#!/usr/bin/env bash
# Builds the shared code and the unit tests under ThreadSanitizer and AddressSanitizer
# (with UndefinedBehaviorSanitizer) and runs them. The thread build runs the tests that use
# several threads; the address build runs the whole unit suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$here"

for sanitizer in thread address; do
    dir="build-$sanitizer"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMENITE_SANITIZER="$sanitizer" \
        -DLUMENITE_HOST_TESTS=OFF -DLUMENITE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" --target LumeniteTests --parallel
done

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A private X display for the few tests that need a desktop window.
./tools/with-display.sh ctest --test-dir build-thread --output-on-failure --parallel "$(nproc)" -R 'ConcurrencyStress|BlockRoutine|LatencyReport'
./tools/with-display.sh ctest --test-dir build-address --output-on-failure --parallel "$(nproc)"
