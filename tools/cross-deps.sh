#!/usr/bin/env bash
# Cross-builds the static libraries JUCE and the picture decoder need on Windows and that
# mingw-w64 lacks on Debian (libpng, libjpeg-turbo, libdeflate), from Debian's own source packages
# with Debian's patches applied.
#
#   tools/cross-deps.sh <build folder> [--with-benchmark]
#
# --with-benchmark adds Google Benchmark, which only the opt-in Windows benchmarks need
# (-DLUMENITE_WINDOWS_BENCH=ON); the default build never fetches it.
#
# Everything lands in <build folder>/cross-deps: apt's source lists, the unpacked sources and the
# prefix (include/, lib/). A finished prefix is kept: running again costs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: tools/cross-deps.sh <build folder> [--with-benchmark]"
build=${1:?$usage}
with_benchmark=0
case ${2:-} in
"") ;;
--with-benchmark) with_benchmark=1 ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
mkdir -p "$build"
build=$(cd "$build" && pwd)
root="$build/cross-deps"
prefix="$root/prefix"
stamp="$prefix/.complete"
benchmark_stamp="$prefix/.benchmark"
# libdeflate came later than the other two: a prefix made before it gets it added.
deflate_stamp="$prefix/.deflate"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
packages=()
[[ -f "$stamp" ]] || packages+=(libpng1.6 libjpeg-turbo)
[[ -f "$stamp" && -f "$deflate_stamp" ]] || packages+=(libdeflate)
[[ $with_benchmark -eq 0 || -f "$benchmark_stamp" ]] || packages+=(benchmark)
if [[ ${#packages[@]} -eq 0 ]]; then
    exit 0
fi

jobs=$(nproc)
if [[ ! -f "$stamp" ]]; then
    rm -rf "$root/src" "$root/build" "$prefix"
fi
mkdir -p "$root/apt/lists/partial" "$root/apt/cache/archives/partial" "$root/apt/parts" "$root/src" "$prefix"

# apt with a source list of our own, so the machine's apt configuration stays untouched.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$root/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-q -o "Dir::Etc::SourceList=$root/apt/sources.list" -o "Dir::Etc::SourceParts=$root/apt/parts"
    -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
[[ $(id -u) -ne 0 ]] && apt_opts+=(-o APT::Sandbox::User="$(id -un)")
apt-get "${apt_opts[@]}" update >/dev/null

# Newest version first; a mirror that lacks it (security pools often are not mirrored) falls
# back to the next one.
fetch_source() {
    local pkg=$1 version
    rm -rf "$root/src/$pkg"-[0-9]*
    for version in $(apt-cache "${apt_opts[@]}" madison "$pkg" | awk -F'|' '$3 ~ /Sources/ {gsub(/ /, "", $2); print $2}' |
        sort -u | sort -r -V); do
        if (cd "$root/src" && apt-get "${apt_opts[@]}" source "$pkg=$version" >"$root/src/$pkg.log" 2>&1); then
            echo "cross-deps: $pkg $version"
            return 0
        fi
        rm -rf "$root/src/$pkg"-[0-9]*
    done
    echo "cross-deps: no source package for $pkg could be fetched (see $root/src/$pkg.log)" >&2
    return 1
}
for pkg in "${packages[@]}"; do
    fetch_source "$pkg"
done

cmake_cross=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix")
mkdir -p "$prefix/include" "$prefix/lib"

# Only the two static libraries are built; their headers are copied by hand, which skips the
# command-line tools and documentation the projects' install steps would bring along.
build_images() {
    local png_src jpeg_src
    png_src=$(echo "$root"/src/libpng1.6-[0-9]*)
    cmake -S "$png_src" -B "$root/build/png" "${cmake_cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        >"$root/build-png.log"
    cmake --build "$root/build/png" --parallel "$jobs" --target png_static >>"$root/build-png.log"
    cp "$png_src/png.h" "$png_src/pngconf.h" "$root/build/png/pnglibconf.h" "$prefix/include/"
    cp "$root/build/png/libpng16.a" "$prefix/lib/libpng.a"

    # No SIMD: it needs nasm, and the plug-in decodes only a few small images.
    jpeg_src=$(echo "$root"/src/libjpeg-turbo-[0-9]*)
    cmake -S "$jpeg_src" -B "$root/build/jpeg" "${cmake_cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >"$root/build-jpeg.log"
    cmake --build "$root/build/jpeg" --parallel "$jobs" --target jpeg-static >>"$root/build-jpeg.log"
    # JUCE compiles its JPEG loader with JPEG_INTERNALS, which needs jpegint.h too.
    cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$jpeg_src/jpegint.h" \
        "$root/build/jpeg/jconfig.h" "$prefix/include/"
    cp "$root/build/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"

    touch "$stamp"
    echo "cross-deps: static libpng and libjpeg in $prefix"
}

# libdeflate has a plain Makefile (CMake support came with 1.15): the static library alone, built
# in a copy of the source so the unpacked tree stays clean.
build_deflate() {
    local src
    src=$(echo "$root"/src/libdeflate-[0-9]*)
    rm -rf "$root/build/deflate"
    mkdir -p "$root/build"
    cp -r "$src" "$root/build/deflate"
    make -C "$root/build/deflate" -j "$jobs" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-gcc-ar-posix \
        CFLAGS=-O2 libdeflatestatic.lib >"$root/build-deflate.log"
    cp "$root/build/deflate/libdeflate.h" "$prefix/include/"
    cp "$root/build/deflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
    touch "$deflate_stamp"
    echo "cross-deps: static libdeflate in $prefix"
}

# Google Benchmark as a static library with its CMake package, which find_package(benchmark) finds
# in the prefix.
build_benchmark() {
    local src
    src=$(echo "$root"/src/benchmark-[0-9]*)
    rm -rf "$root/build/benchmark"
    # The version comes from outside, as in Debian's own build (no git here). std::regex and
    # steady_clock are mingw's libstdc++ ones: named, as a cross build cannot run its checks.
    cmake -S "$src" -B "$root/build/benchmark" "${cmake_cross[@]}" -DGIT_VERSION="${src##*/benchmark-}" \
        -DBUILD_SHARED_LIBS=OFF -DHAVE_STD_REGEX=1 -DHAVE_STEADY_CLOCK=1 \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
        -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF >"$root/build-benchmark.log"
    cmake --build "$root/build/benchmark" --parallel "$jobs" >>"$root/build-benchmark.log"
    cmake --install "$root/build/benchmark" >>"$root/build-benchmark.log"
    touch "$benchmark_stamp"
    echo "cross-deps: static Google Benchmark in $prefix"
}

[[ -f "$stamp" ]] || build_images
[[ -f "$deflate_stamp" ]] || build_deflate
[[ $with_benchmark -eq 0 || -f "$benchmark_stamp" ]] || build_benchmark
