#!/usr/bin/env bash
# Runs the whole test suite against the builds made by tools/setup.sh: the Linux one natively,
# the Windows one under Wine (tools/wine-run.sh, with a Wine prefix inside build-win).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$here"

stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "test: $name took $((SECONDS - start)) s"
}

linux_tests() {
    cmake --build build --parallel
    # A private X display for the few tests that need a desktop window.
    ./tools/with-display.sh ctest --test-dir build --output-on-failure --parallel "$(nproc)"
}
windows_tests() {
    cmake --build build-win --parallel
    ctest --test-dir build-win --output-on-failure --parallel "$(nproc)"
}
stage "Linux tests" linux_tests
stage "Windows tests" windows_tests

# The same code under ThreadSanitizer and AddressSanitizer.
stage "sanitizer builds and tests" ./tools/sanitize.sh

# Short libFuzzer runs of the state-chunk and settings-file readers (FUZZ_SECONDS each).
stage "fuzzing" ./tools/fuzz.sh
