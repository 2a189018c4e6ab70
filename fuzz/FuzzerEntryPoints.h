#pragma once

#include <cstddef>
#include <cstdint>

// The functions libFuzzer's driver calls.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
