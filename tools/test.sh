#!/usr/bin/env bash
# Runs the whole test suite against the build made by tools/setup.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$here"
cmake --build build --parallel
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The same code under ThreadSanitizer and AddressSanitizer.
./tools/sanitize.sh

# The state and settings readers under libFuzzer, briefly, from the committed corpus.
./tools/fuzz.sh
