#!/usr/bin/env bash
# Installs everything the build needs on a fresh Debian 12 machine, builds the plug-ins and
# installs them for the current user (VST3 to ~/.vst3, VST2 to ~/.vst).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
    build-essential cmake ninja-build ccache pkg-config git ca-certificates \
    googletest libgtest-dev libbenchmark-dev juce-modules-source fst-dev libasound2-dev libcurl4-openssl-dev \
    libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev \
    libxcursor-dev libxrender-dev libxcomposite-dev libflac-dev libvorbis-dev libogg-dev \
    libpng-dev libjpeg-dev zlib1g-dev fonts-dejavu-core xvfb xauth clang-14 libclang-rt-14-dev llvm-14

# npm fetches the fonts; use the machine's own Node.js when it has one.
if ! command -v npm >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends nodejs npm
fi
./tools/fetch-fonts.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$here"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel

mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Lumenite Comp.vst3"
cp -R "build/LumeniteComp_artefacts/Release/VST3/Lumenite Comp.vst3" "$HOME/.vst3/"
cp "build/LumeniteComp_artefacts/Release/VST/Lumenite Comp.so" "$HOME/.vst/"
echo "Installed Lumenite Comp to $HOME/.vst3 and $HOME/.vst"
