#pragma once
// <windows.h> declares `boolean` before JUCE includes jpeglib.h inside its own namespace, so
// libjpeg's header skips its typedef there and JUCE's `using jpeglibNamespace::boolean` fails.
// Both are `unsigned char` on Windows: name the same type inside that namespace too.
#if defined(__cplusplus) && defined(__RPCNDR_H__)
typedef ::boolean boolean;
#endif
#include_next <jpeglib.h>
