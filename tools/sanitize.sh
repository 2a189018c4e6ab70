#!/usr/bin/env bash
# Builds all code, JUCE included, with the unit tests under ThreadSanitizer (gcc, build-thread) and
# under AddressSanitizer with UndefinedBehaviorSanitizer (clang-14, build-asan), and runs them. The
# thread build's test program holds only the tests where several threads meet; the address build
# runs the whole unit suite. build-asan is also the fuzz build (tools/fuzz.sh): one compile of
# JUCE serves both.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

cmake -S . -B build-thread -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMENITE_SANITIZER=thread \
    -DLUMENITE_HOST_TESTS=OFF -DLUMENITE_BUILD_BENCH=OFF >/dev/null
cmake --build build-thread --target LumeniteTests --parallel
./tools/configure-asan.sh
cmake --build build-asan --target LumeniteTests --parallel

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
# A private X display for the few tests that need a desktop window.
./tools/with-display.sh ctest --test-dir build-thread --output-on-failure --parallel "$(nproc)"
# Some tests drive a desktop window through the X pointer and JUCE's fades or animations, put
# panels on the desktop with their fades, or hide and show windows inside others; LeakSanitizer then reports allocations inside the X
# libraries that JUCE loads and unloads at run time (no frame of ours, and no module name left to
# suppress by). They run with every other ASan and UBSan check, leaks aside (the pointer tests
# among them still one at a time: they are marked RUN_SERIAL).
x_pointer_tests='ImageToggleButton.PressedPictureAndPointerLeftThroughMouseEvents|KnobValueDisplay.FadesEndVisibleOrHiddenAndAPlainShowRestoresAlpha'
x_pointer_tests+='|ModeSelector.(AnimatedOpenAndClose|ClosingWhileOpeningSendsTheButtonsBack|LayingOutAnOpenPopupEndsItCleanly|PointerGestures)'
x_pointer_tests+='|CompositeKnobPointer.*|MainPanelPointer.*'
x_pointer_tests+='|SaveSectionTest.*|DeleteSectionTest.*|OptionsPanelTest.*|PresetBar.*'
# and those that hide and show windows inside other windows
x_pointer_tests+='|PlatformWindowState.*|EditorTest.(OnlyTheUsersResizeShowsTheResizeHint|SleepsWhileItsWindowIsHiddenAndWakesWithTheLevelsOfNow)'
./tools/with-display.sh ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -E "$x_pointer_tests"
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
    ./tools/with-display.sh ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -R "$x_pointer_tests"
