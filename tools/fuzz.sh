#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-asan, the folder the address-sanitizer unit tests use too, and runs each one for a
# short fixed time from the committed corpus. Fails on any crash, sanitizer finding or broken
# check; the input that failed is left in build-asan/.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

dir=build-asan
./tools/configure-asan.sh
cmake --build "$dir" --target LumeniteStateFuzzer LumeniteSettingsFuzzer LumenitePresetFuzzer LumeniteUpdateDocumentFuzzer \
    LumenitePngFuzzer --parallel

seconds=${FUZZ_SECONDS:-30}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Readable stack traces in the reports.
if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# The targets run at once, each on one core.
run() {
    local name=$1 fuzzer=$2
    # New inputs go to a scratch folder, so the committed corpus only changes on purpose.
    local scratch="$dir/corpus-$name"
    mkdir -p "$scratch" "$dir/findings-$name"
    "$dir/fuzz/$fuzzer" "$scratch" "fuzz/corpus/$name" -dict="fuzz/$name.dict" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=16384 \
        -artifact_prefix="$dir/findings-$name/" -print_final_stats=1 >"$dir/fuzz-$name.log" 2>&1
}

echo "Fuzzing the state chunk, the settings file, preset files, the update document and the picture decoder for ${seconds} s"
run state LumeniteStateFuzzer &
state_pid=$!
run settings LumeniteSettingsFuzzer &
settings_pid=$!
run preset LumenitePresetFuzzer &
preset_pid=$!
run update LumeniteUpdateDocumentFuzzer &
update_pid=$!
run png LumenitePngFuzzer &
png_pid=$!

failed=0
for name in state settings preset update png; do
    pid_var="${name}_pid"
    if wait "${!pid_var}"; then
        echo "$name: $(grep -E '^Done' "$dir/fuzz-$name.log")"
    else
        tail -n 60 "$dir/fuzz-$name.log"
        echo "Fuzzing $name failed; see $dir/fuzz-$name.log and $dir/findings-$name/" >&2
        failed=1
    fi
done
exit "$failed"
