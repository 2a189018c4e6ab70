#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz and runs each one for a short fixed time from the committed corpus. Fails on
# any crash, sanitizer finding or broken check; the input that failed is left in build-fuzz/.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$here"

dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DLUMENITE_FUZZ=ON -DLUMENITE_BUILD_TESTS=OFF -DLUMENITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target LumeniteStateFuzzer LumeniteSettingsFuzzer --parallel

seconds=${FUZZ_SECONDS:-30}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for name in state settings; do
    case $name in
        state) fuzzer=LumeniteStateFuzzer ;;
        settings) fuzzer=LumeniteSettingsFuzzer ;;
    esac
    # New inputs go to a scratch folder, so the committed corpus only changes on purpose.
    scratch="$dir/corpus-$name"
    mkdir -p "$scratch" "$dir/findings-$name"
    echo "Fuzzing $name for ${seconds} s"
    "$dir/$fuzzer" "$scratch" "fuzz/corpus/$name" -dict="fuzz/$name.dict" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=16384 \
        -artifact_prefix="$dir/findings-$name/" -print_final_stats=1 2>"$dir/fuzz-$name.log" || {
        tail -n 60 "$dir/fuzz-$name.log"
        echo "Fuzzing $name failed; see $dir/fuzz-$name.log and $dir/findings-$name/" >&2
        exit 1
    }
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$dir/fuzz-$name.log" || true
done
