#!/usr/bin/env bash
# Installs everything the build needs on a fresh Debian 12 machine, builds the plug-ins for Linux
# (installed for the current user: VST3 to ~/.vst3, VST2 to ~/.vst) and cross-builds them for
# 64-bit Windows into build-win (mingw-w64; tested under Wine by tools/test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

# Each stage reports how long it took.
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "setup: $name took $((SECONDS - start)) s"
}

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

install_packages() {
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update
    # clang-14 with its runtimes and symbolizer builds the fuzz targets. The last two lines are for
    # the Windows cross build (mingw-w64, Debian's sources of libpng, libjpeg and libdeflate via dpkg-dev, Wine
    # to run the tests, locales for the language tests). weasyprint, fonts-noto-cjk and poppler-utils
    # make and check the user guides (tools/guide-gen).
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
        build-essential cmake ninja-build ccache pkg-config git ca-certificates \
        googletest libgtest-dev libbenchmark-dev juce-modules-source fst-dev libasound2-dev libcurl4-openssl-dev \
        libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev \
        libxcursor-dev libxrender-dev libxcomposite-dev libflac-dev libvorbis-dev libogg-dev \
        libpng-dev libjpeg-dev zlib1g-dev libdeflate-dev fonts-dejavu-core xvfb xauth x11-utils clang-14 clang-format-14 libclang-rt-14-dev llvm-14 \
        mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev \
        dpkg-dev debian-archive-keyring wine64 locales \
        weasyprint fonts-noto-cjk poppler-utils
}
stage "package install" install_packages

# npm fetches the fonts; use the machine's own Node.js when it has one.
if ! command -v npm >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends nodejs npm
fi
./tools/fetch-fonts.sh

build_linux() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build --parallel
}
stage "Linux build" build_linux

build_windows() {
    cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
    cmake --build build-win --parallel
}
stage "Windows cross dependencies" ./tools/cross-deps.sh build-win
stage "Windows build" build_windows

mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Lumenite Comp.vst3"
cp -R "build/LumeniteComp_artefacts/Release/VST3/Lumenite Comp.vst3" "$HOME/.vst3/"
cp "build/LumeniteComp_artefacts/Release/VST/Lumenite Comp.so" "$HOME/.vst/"
echo "Installed Lumenite Comp to $HOME/.vst3 and $HOME/.vst"
echo "Windows plug-ins: build-win/LumeniteComp_artefacts/Release/VST3/Lumenite Comp.vst3 and .../VST/Lumenite Comp.dll"
