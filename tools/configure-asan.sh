#!/usr/bin/env bash
# Configures build-asan: clang-14 with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage instrumentation in all code, for the unit tests (tools/sanitize.sh) and the fuzz
# targets (tools/fuzz.sh) alike.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DLUMENITE_FUZZ=ON -DLUMENITE_HOST_TESTS=OFF -DLUMENITE_BUILD_BENCH=OFF >/dev/null
