#include "FlavorData.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace FlavorResourcesTests
{
// The embedded impulse responses and noise recordings are exactly what the generator in
// tools/flavor-gen writes. If this fails after a change of the tool, build the target
// LumeniteRegenerateFlavorResources and commit the new files.
TEST (FlavorResources, EmbeddedFilesMatchTheGenerator)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());

    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray{LUMENITE_FLAVOR_GENERATOR, folder.getFile().getFullPathName()}));
    // As long as it takes (a sanitizer build on a busy machine is slow); ctest stops a hang.
    ASSERT_TRUE (generator.waitForProcessToFinish (-1));
    ASSERT_EQ (generator.getExitCode(), 0u) << generator.readAllProcessOutput();

    ASSERT_EQ (FlavorData::namedResourceListSize, 81);
    int impulseResponses = 0, noiseRecordings = 0;
    for (int i = 0; i < FlavorData::namedResourceListSize; ++i)
    {
        const juce::String fileName (FlavorData::originalFilenames[i]);
        SCOPED_TRACE (fileName);
        const bool isResponse = fileName.startsWith ("IR_");
        (isResponse ? impulseResponses : noiseRecordings)++;

        juce::MemoryBlock generated;
        ASSERT_TRUE (folder.getFile()
                         .getChildFile (isResponse ? "ir" : "noise")
                         .getChildFile (fileName)
                         .loadFileAsData (generated));

        int size = 0;
        const auto* embedded = FlavorData::getNamedResource (FlavorData::namedResourceList[i], size);
        ASSERT_NE (embedded, nullptr);
        EXPECT_EQ (juce::String (FlavorData::namedResourceList[i]), fileName.replaceCharacter ('.', '_'));
        ASSERT_EQ ((size_t) size, generated.getSize());
        EXPECT_EQ (std::memcmp (embedded, generated.getData(), generated.getSize()), 0);
    }
    EXPECT_EQ (impulseResponses, 72);
    EXPECT_EQ (noiseRecordings, 9);

    folder.getFile().deleteRecursively();
}

// File sizes and headers as the plug-in expects them: 80 header bytes (RIFF, a 28-byte JUNK chunk,
// a 16-byte PCM fmt chunk, the data chunk header), 24-bit stereo responses and mono noise.
TEST (FlavorResources, LayoutOfTheFiles)
{
    struct Expected
    {
        const char* name;
        int bytes;
        int channels;
        int rate;
    };
    const Expected cases[]{{"IR_22_1_Rich_Buffer_wav", 14534, 2, 22050},
                           {"IR_22_8_Analog_wav", 22802, 2, 22050},
                           {"IR_48_3_S_Type_wav", 49550, 2, 48000},
                           {"IR_48_7_Surf_wav", 31544, 2, 48000},
                           {"IR_96_2_N_Type_wav", 63014, 2, 96000},
                           {"IR_176_6_Cheep_wav", 181880, 2, 176400},
                           {"IR_192_5_Green_wav", 125948, 2, 192000},
                           {"IR_192_4_USA_M_wav", 197960, 2, 192000},
                           {"Noise_22_wav", 396941, 1, 22050},
                           {"Noise_48_wav", 863999, 1, 48000},
                           {"Noise_192_wav", 3455756, 1, 192000}};
    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.name);
        int size = 0;
        const auto* d = reinterpret_cast<const unsigned char*> (FlavorData::getNamedResource (e.name, size));
        ASSERT_NE (d, nullptr);
        ASSERT_EQ (size, e.bytes);
        const auto u32 = [d] (int at) { return (int) juce::ByteOrder::littleEndianInt (d + at); };
        const auto u16 = [d] (int at) { return (int) juce::ByteOrder::littleEndianShort (d + at); };
        EXPECT_EQ (std::memcmp (d, "RIFF", 4), 0);
        EXPECT_EQ (u32 (4), e.bytes - 8);
        EXPECT_EQ (std::memcmp (d + 12, "JUNK", 4), 0);
        EXPECT_EQ (u32 (16), 28);
        EXPECT_EQ (std::memcmp (d + 48, "fmt ", 4), 0);
        EXPECT_EQ (u32 (52), 16);
        EXPECT_EQ (u16 (56), 1);
        EXPECT_EQ (u16 (58), e.channels);
        EXPECT_EQ (u32 (60), e.rate);
        EXPECT_EQ (u16 (70), 24);
        EXPECT_EQ (std::memcmp (d + 72, "data", 4), 0);
        EXPECT_EQ (u32 (76), e.bytes - 80);
    }
}
} // namespace FlavorResourcesTests
