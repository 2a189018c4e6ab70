#!/usr/bin/env bash
# Runs the whole test suite against the builds made by tools/setup.sh: the Linux one natively,
# the Windows one under Wine (tools/wine-run.sh, with a Wine prefix inside build-win).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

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
    # One Wine server, one private display and one desktop process for the whole run
    # (tools/wine-session.sh).
    LUMENITE_WINE_KEEP_DESKTOP=build-win/LumeniteKeepDesktop.exe \
        ./tools/wine-session.sh build-win/wine-prefix ctest --test-dir build-win --output-on-failure --parallel "$(nproc)"
}
stage "Linux tests" linux_tests

# The C++ sources follow .clang-format, as Debian's clang-format 14 reads it.
format_check() {
    local files
    mapfile -t files < <(find source tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
    clang-format-14 --dry-run --Werror "${files[@]}"
    echo "test: ${#files[@]} C++ files formatted"
}
stage "format check" format_check

# Third-party validators (shared/tools beside the checkout, see its README) on the built plug-ins.
# Any failure or warning fails the stage, except one warning JUCE's own VST2 hosting always gives a
# VST2 with a side chain: it accepts no bus-layout change from a plug-in with more than one input bus.
tools_dir="${LUMENITE_TOOLS_DIR:-$here/../shared/tools}"
validator_logs="$here/build/validators"
vst3_bundle="$here/build/LumeniteComp_artefacts/Release/VST3/Lumenite Comp.vst3"
vst2_library="$here/build/LumeniteComp_artefacts/Release/VST/Lumenite Comp.so"

run_pluginval() {
    local name=$1 plugin=$2 allowed=$3 log="$validator_logs/pluginval-$1.log" status=0
    xvfb-run -a "$tools_dir/pluginval" --strictness-level 10 --timeout-ms 600000 --validate "$plugin" >"$log" 2>&1 ||
        status=$?
    local problems
    problems=$(grep -E '\*\*\* FAILED|!!! Test|!!! WARNING' "$log" | grep -vxF "${allowed:-no warning is allowed}" || true)
    if [[ $status -ne 0 || -n $problems ]]; then
        echo "test: pluginval $name failed (exit code $status); its log is $log"
        [[ -n $problems ]] && echo "$problems"
        return 1
    fi
    [[ -n $allowed ]] && grep -qxF "$allowed" "$log" &&
        echo "test: pluginval $name: expected warning from JUCE's VST2 hosting: ${allowed#!!! WARNING: }"
    echo "test: pluginval $name passed at strictness 10"
}

validators() {
    if [[ ! -x "$tools_dir/pluginval" || ! -x "$tools_dir/vst3-validator" ]]; then
        echo "test: SKIPPING the plug-in validators: no pluginval and vst3-validator in $tools_dir"
        return 0
    fi
    mkdir -p "$validator_logs"
    run_pluginval VST3 "$vst3_bundle" ""
    run_pluginval VST2 "$vst2_library" "!!! WARNING: Disabling non-main buses failed"

    local log="$validator_logs/vst3-validator.log" status=0
    # Its own display too: without one, JUCE inside the plug-in falls back to any X server on :0.
    xvfb-run -a "$tools_dir/vst3-validator" -e "$vst3_bundle" >"$log" 2>&1 || status=$?
    if [[ $status -ne 0 ]] || ! grep -qE '^Result: [0-9]+ tests passed, 0 tests failed' "$log" || grep -qi 'warning' "$log"; then
        echo "test: vst3-validator failed (exit code $status); its log is $log"
        grep -iE 'fail|warning' "$log" | grep -v ' 0 tests failed' || true
        return 1
    fi
    echo "test: vst3-validator: $(grep -E '^Result:' "$log")"
}
stage "plug-in validators" validators
stage "Windows tests" windows_tests

# The same code under ThreadSanitizer and AddressSanitizer.
stage "sanitizer builds and tests" ./tools/sanitize.sh

# Short libFuzzer runs of the state-chunk and settings-file readers (FUZZ_SECONDS each).
stage "fuzzing" ./tools/fuzz.sh
