# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (POSIX thread model).
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# cmake/Windows.cmake adds the cross-built dependencies, JUCE's package and Wine on top.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(LUMENITE_MINGW_TRIPLE x86_64-w64-mingw32)
# The plain triple-g++ alternative may point to the win32 thread model: name the POSIX one.
set(CMAKE_C_COMPILER ${LUMENITE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMENITE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMENITE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${LUMENITE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${LUMENITE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries only from the mingw sysroot (plus the prefix cmake/Windows.cmake adds);
# build tools always from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMENITE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Everything static, so no mingw runtime DLL has to ship beside the plug-ins.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
