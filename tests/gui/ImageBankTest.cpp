#include "gui/art/Image_Bank.h"
#include "gui/art/PngDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{
struct SizeRange
{
    int first, last, width, height;
};

// Pixel sizes by member, as the banks' users expect them.
const std::vector<SizeRange> bankSizes{
    {0, 1, 840, 266},     {2, 7, 291, 91},      {8, 9, 366, 44},      {10, 11, 572, 44},    {12, 12, 25, 25},
    {13, 14, 57, 66},     {15, 16, 137, 33},    {17, 18, 82, 33},     {19, 20, 102, 33},    {21, 22, 146, 33},
    {23, 24, 177, 33},    {25, 26, 199, 33},    {27, 28, 186, 33},    {29, 34, 42, 530},    {35, 36, 192, 37},
    {37, 40, 411, 37},    {41, 43, 419, 38},    {44, 44, 96, 96},     {45, 46, 330, 74},    {47, 48, 266, 74},
    {49, 50, 58, 60},     {51, 75, 198, 198},   {76, 76, 312, 286},   {77, 79, 328, 286},   {80, 85, 234, 234},
    {86, 91, 236, 236},   {92, 100, 234, 234},  {101, 104, 236, 236}, {105, 110, 234, 234}, {111, 116, 236, 236},
    {117, 125, 234, 234}, {126, 129, 236, 236}, {130, 130, 115, 115}, {131, 131, 117, 117}, {132, 132, 115, 115},
    {133, 138, 117, 117}, {139, 139, 116, 116}, {140, 141, 117, 117}, {142, 142, 116, 116}, {143, 143, 117, 117},
    {144, 147, 115, 115}, {148, 154, 117, 117}};

const std::vector<SizeRange> bank2Sizes{
    {0, 10, 128, 68},     {11, 16, 124, 68},   {17, 19, 180, 68},    {20, 21, 66, 68},     {22, 22, 52, 52},
    {23, 26, 82, 82},     {27, 44, 204, 80},   {45, 46, 236, 80},    {47, 52, 96, 56},     {53, 54, 140, 98},
    {55, 57, 210, 158},   {58, 72, 204, 40},   {73, 73, 140, 98},    {74, 74, 140, 17810}, {75, 75, 134, 17810},
    {76, 77, 130, 17810}, {78, 79, 130, 130},  {80, 82, 130, 17810}, {83, 83, 136, 17810}, {84, 84, 130, 11102},
    {85, 85, 114, 11648}, {86, 86, 101, 8736}, {87, 88, 124, 11284}, {89, 89, 112, 40},    {90, 90, 409, 207},
    {91, 91, 288, 182},   {92, 92, 230, 182},  {93, 93, 252, 182},   {94, 94, 184, 84},    {95, 96, 170, 84},
    {97, 98, 172, 84},    {99, 101, 170, 84},  {102, 102, 128, 66},  {103, 103, 126, 66},  {104, 104, 170, 66},
    {105, 105, 114, 38},  {106, 106, 120, 38}, {107, 107, 46, 46},   {108, 108, 143, 8},   {109, 109, 46, 46},
    {110, 110, 143, 8},   {111, 111, 46, 46},  {112, 112, 143, 8},   {113, 113, 46, 46},   {114, 114, 143, 8},
    {115, 115, 46, 46},   {116, 116, 143, 8}};

template <std::size_t N>
void expectManifestSizes (const std::array<ArtManifest::Entry, N>& entries, const std::vector<SizeRange>& sizes)
{
    std::size_t covered = 0;
    for (const auto& range : sizes)
        for (int n = range.first; n <= range.last; ++n, ++covered)
        {
            const auto& e = entries[(std::size_t) n];
            EXPECT_EQ (e.member, n);
            EXPECT_EQ (e.width, range.width) << e.fileName;
            EXPECT_EQ (e.height, range.height) << e.fileName;
        }
    EXPECT_EQ (covered, N);
}

template <typename Bank, std::size_t N>
void expectDecodedAtManifestSizes (const Bank& bank, const std::array<ArtManifest::Entry, N>& entries)
{
    ASSERT_EQ (bank.images.size(), N);
    for (std::size_t n = 0; n < N; ++n)
    {
        const auto& image = bank.images[n];
        ASSERT_TRUE (image.isValid()) << entries[n].fileName;
        EXPECT_EQ (image.getWidth(), entries[n].width) << entries[n].fileName;
        EXPECT_EQ (image.getHeight(), entries[n].height) << entries[n].fileName;
    }
}
} // namespace

TEST (ImageBank, ManifestHasEveryMemberAtItsSize)
{
    EXPECT_EQ (ArtManifest::imageBank.size(), 155u);
    EXPECT_EQ (ArtManifest::imageBank2.size(), 117u);
    expectManifestSizes (ArtManifest::imageBank, bankSizes);
    expectManifestSizes (ArtManifest::imageBank2, bank2Sizes);
}

TEST (ImageBank, DecodesEveryPictureAtItsSizeAndSharesPixelsWithALaterCopy)
{
    Image_Bank_2 first2;
    Image_Bank first;
    expectDecodedAtManifestSizes (first, ArtManifest::imageBank);
    expectDecodedAtManifestSizes (first2, ArtManifest::imageBank2);

    Image_Bank second;
    Image_Bank_2 second2;
    for (int n = 0; n < Image_Bank::size; ++n)
        EXPECT_EQ (second[n].getPixelData(), first[n].getPixelData()) << "A" << n;
    for (int n = 0; n < Image_Bank_2::size; ++n)
        EXPECT_EQ (second2[n].getPixelData(), first2[n].getPixelData()) << "B" << n;

    // The last members are reachable.
    EXPECT_EQ (first[154].getWidth(), 117);
    EXPECT_EQ (first2[116].getWidth(), 143);
}

TEST (ImageBank, BytesThatAreNoPictureGiveANullImage)
{
    static const char garbage[] = "\x89PNG\r\n\x1a\n this is not really a picture";
    EXPECT_FALSE (ArtImages::decode (garbage, sizeof (garbage)).isValid());
    static const unsigned char noise[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_FALSE (ArtImages::decode (noise, sizeof (noise)).isValid());
    EXPECT_FALSE (ArtImages::decode (nullptr, 0).isValid());
    EXPECT_FALSE (ArtImages::editorPicture (-1).isValid());
    EXPECT_FALSE (ArtImages::editorPicture ((int) ArtManifest::editorSize).isValid());
}

TEST (ImageBank, DecoderMatchesJuceOnGoodPicturesAndRefusesDamagedOnes)
{
    // An indexed strip, a grey knob, a dialog and an editor background.
    const std::pair<ArtManifest::Bank, int> samples[] = {{ArtManifest::Bank::imageBank2, 84},
                                                         {ArtManifest::Bank::imageBank2, 78},
                                                         {ArtManifest::Bank::imageBank, 0},
                                                         {ArtManifest::Bank::editor, 0}};
    for (const auto& [bank, member] : samples)
    {
        const auto resource = ArtImages::resourceFor (bank, member);
        ASSERT_NE (resource.data, nullptr);
        const auto ours = decodePng (resource.data, resource.size);
        const auto juces = juce::ImageFileFormat::loadFrom (resource.data, resource.size);
        ASSERT_TRUE (ours.isValid());
        ASSERT_EQ (ours.getBounds(), juces.getBounds());
        ASSERT_EQ (ours.getFormat(), juces.getFormat());
        const juce::Image::BitmapData a (ours, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (juces, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < ours.getHeight(); ++y)
            differing +=
                std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (ours.getWidth() * a.pixelStride)) !=
                0;
        EXPECT_EQ (differing, 0) << "bank " << (int) bank << " member " << member;

        // Cut short or with a damaged chunk: a null image, where JUCE's own reader would crash.
        EXPECT_FALSE (decodePng (resource.data, resource.size / 2).isValid());
        juce::MemoryBlock damaged (resource.data, resource.size);
        static_cast<char*> (damaged.getData())[40] ^= 0x5a;
        static_cast<char*> (damaged.getData())[resource.size / 2] ^= 0x5a;
        EXPECT_FALSE (decodePng (damaged.getData(), damaged.getSize()).isValid());
    }
}
