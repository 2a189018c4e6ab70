/*
 * Checks two picture banks and the PNG decoder behind them. The manifest test walks size tables,
 * run by run, against the ArtManifest entries. The decode tests build each bank and compare every
 * member with what juce::ImageFileFormat reads from the same resource, then build a second bank
 * that must share the first one's pixel data. The decoder tests feed decodePng embedded resources,
 * whole, truncated or byte-flipped, and PNG files that makePng writes from a PngRecipe, and
 * require it to agree with decodePngWithLibpng on which files decode and on their pixels. The
 * static_asserts make indexing a bank with anything but its own picture names a compile error.
 */
#include "gui/art/Image_Bank.h"
#include "gui/art/PngDecoder.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace ImageBankTests
{
namespace
{
// One run of consecutive members, first to last inclusive, that all share one pixel size;
// expectManifestSizes walks the runs in table order.
struct SizeRange
{
    int first, last, width, height;
};

// Pixel sizes by member, as the banks' users expect them.
const std::vector<SizeRange> bankSizes{
    {PictureA::saveDialog, PictureA::deleteDialog, 840, 266},
    {PictureA::saveButton, PictureA::cancelButtonHover, 291, 91},
    {PictureA::tabFactory, PictureA::tabUser, 366, 44},
    {PictureA::bottomBar, PictureA::bottomBarSelected, 572, 44},
    {PictureA::searchIcon, PictureA::searchIcon, 25, 25},
    {PictureA::lockToggleHidden, PictureA::lockToggleShown, 57, 66},
    {PictureA::lockThresholdOn, PictureA::lockThresholdOff, 137, 33},
    {PictureA::lockInputOn, PictureA::lockInputOff, 82, 33},
    {PictureA::lockOutputOn, PictureA::lockOutputOff, 102, 33},
    {PictureA::lockMasterMixOn, PictureA::lockMasterMixOff, 146, 33},
    {PictureA::lockAnalogFlavorOn, PictureA::lockAnalogFlavorOff, 177, 33},
    {PictureA::lockScFilterOn, PictureA::lockScFilterOff, 199, 33},
    {PictureA::lockOversamplingOn, PictureA::lockOversamplingOff, 186, 33},
    {PictureA::meterScaleFloor10, PictureA::meterScaleFloor60, 42, 530},
    {PictureA::updateAuto, PictureA::updateManual, 192, 37},
    {PictureA::checkNow, PictureA::downloadPressed, 411, 37},
    {PictureA::range5db, PictureA::range30db, 419, 38},
    {PictureA::optionKnob, PictureA::optionKnob, 96, 96},
    {PictureA::clickDouble, PictureA::clickSingle, 330, 74},
    {PictureA::animationOn, PictureA::animationOff, 266, 74},
    {PictureA::reset, PictureA::resetPressed, 58, 60},
    {PictureA::modeCompModern, PictureA::modeGlueDeepBass, 198, 198},
    {PictureA::popupComp, PictureA::popupComp, 312, 286},
    {PictureA::popupDrive, PictureA::popupGlue, 328, 286},
    {PictureA::choiceCompModern, PictureA::choiceCompTube, 234, 234},
    {PictureA::choiceDriveHarmonic, PictureA::choiceDriveClassACool, 236, 236},
    {PictureA::choiceAnalogBypass, PictureA::choiceAnalogAnalogPlus, 234, 234},
    {PictureA::choiceGlueStudioConsole, PictureA::choiceGlueDeepBass, 236, 236},
    {PictureA::choiceHoverCompModern, PictureA::choiceHoverCompTube, 234, 234},
    {PictureA::choiceHoverDriveHarmonic, PictureA::choiceHoverDriveClassACool, 236, 236},
    {PictureA::choiceHoverAnalogBypass, PictureA::choiceHoverAnalogAnalogPlus, 234, 234},
    {PictureA::choiceHoverGlueStudioConsole, PictureA::choiceHoverGlueDeepBass, 236, 236},
    {PictureA::choiceSmallCompModern, PictureA::choiceSmallCompModern, 115, 115},
    {PictureA::choiceSmallComp60sFet, PictureA::choiceSmallComp60sFet, 117, 117},
    {PictureA::choiceSmallCompLuxeVca, PictureA::choiceSmallCompLuxeVca, 115, 115},
    {PictureA::choiceSmallCompStudioMaster, PictureA::choiceSmallDriveSmoggy, 117, 117},
    {PictureA::choiceSmallDriveRetroTape, PictureA::choiceSmallDriveRetroTape, 116, 116},
    {PictureA::choiceSmallDriveClassAHot, PictureA::choiceSmallDriveClassACool, 117, 117},
    {PictureA::choiceSmallAnalogBypass, PictureA::choiceSmallAnalogBypass, 116, 116},
    {PictureA::choiceSmallAnalogRichBuffer, PictureA::choiceSmallAnalogRichBuffer, 117, 117},
    {PictureA::choiceSmallAnalogNType, PictureA::choiceSmallAnalogBritishGreen, 115, 115},
    {PictureA::choiceSmallAnalogCheepConsole, PictureA::choiceSmallGlueDeepBass, 117, 117}};

// Runs for the second bank, checked the same way; several runs hold a single member, so their
// first and last are equal.
const std::vector<SizeRange> bank2Sizes{{PictureB::undoRedoNone, PictureB::stepNext, 128, 68},
                                        {PictureB::slotA, PictureB::slotBPressedInB, 124, 68},
                                        {PictureB::copySave, PictureB::savePressed, 180, 68},
                                        {PictureB::menu, PictureB::menuPressed, 66, 68},
                                        {PictureB::updateBadge, PictureB::updateBadge, 52, 52},
                                        {PictureB::graphOptions, PictureB::layoutCompactPressed, 82, 82},
                                        {PictureB::scInternalOn, PictureB::compactScListenPressed, 204, 80},
                                        {PictureB::layoutNormal, PictureB::layoutNormalPressed, 236, 80},
                                        {PictureB::autoAttackOn, PictureB::autoReleaseOff, 96, 56},
                                        {PictureB::lampAutoAttack, PictureB::lampAutoRelease, 140, 98},
                                        {PictureB::bypassOff, PictureB::bypassOn, 210, 158},
                                        {PictureB::autoGainOn, PictureB::oversamplingPressed, 204, 40},
                                        {PictureB::lampSwitch, PictureB::lampSwitch, 140, 98},
                                        {PictureB::thresholdStrip, PictureB::thresholdStrip, 140, 17810},
                                        {PictureB::ratioStrip, PictureB::ratioStrip, 134, 17810},
                                        {PictureB::attackStrip, PictureB::releaseStrip, 130, 17810},
                                        {PictureB::attackGrey, PictureB::releaseGrey, 130, 130},
                                        {PictureB::punchStrip, PictureB::imagerStrip, 130, 17810},
                                        {PictureB::outputStrip, PictureB::outputStrip, 136, 17810},
                                        {PictureB::preampMixStrip, PictureB::preampMixStrip, 130, 11102},
                                        {PictureB::glueMixStrip, PictureB::glueMixStrip, 114, 11648},
                                        {PictureB::masterMixStrip, PictureB::masterMixStrip, 101, 8736},
                                        {PictureB::inputStrip, PictureB::scFilterStrip, 124, 11284},
                                        {PictureB::graphReset, PictureB::graphReset, 112, 40},
                                        {PictureB::graphPanel, PictureB::graphPanel, 409, 207},
                                        {PictureB::plateWide, PictureB::plateWide, 288, 182},
                                        {PictureB::plateNarrow, PictureB::plateNarrow, 230, 182},
                                        {PictureB::plateMedium, PictureB::plateMedium, 252, 182},
                                        {PictureB::thresholdValue, PictureB::thresholdValue, 184, 84},
                                        {PictureB::ratioValue, PictureB::attackValue, 170, 84},
                                        {PictureB::releaseValue, PictureB::punchValue, 172, 84},
                                        {PictureB::grooveValue, PictureB::outputValue, 170, 84},
                                        {PictureB::preampMixValue, PictureB::preampMixValue, 128, 66},
                                        {PictureB::glueMixValue, PictureB::glueMixValue, 126, 66},
                                        {PictureB::masterMixValue, PictureB::masterMixValue, 170, 66},
                                        {PictureB::smallValue, PictureB::smallValue, 114, 38},
                                        {PictureB::sliderValue, PictureB::sliderValue, 120, 38},
                                        {PictureB::lookaheadThumb, PictureB::lookaheadThumb, 46, 46},
                                        {PictureB::lookaheadFill, PictureB::lookaheadFill, 143, 8},
                                        {PictureB::kneeThumb, PictureB::kneeThumb, 46, 46},
                                        {PictureB::kneeFill, PictureB::kneeFill, 143, 8},
                                        {PictureB::peakRmsThumb, PictureB::peakRmsThumb, 46, 46},
                                        {PictureB::peakRmsFill, PictureB::peakRmsFill, 143, 8},
                                        {PictureB::rangeThumb, PictureB::rangeThumb, 46, 46},
                                        {PictureB::rangeFill, PictureB::rangeFill, 143, 8},
                                        {PictureB::noiseThumb, PictureB::noiseThumb, 46, 46},
                                        {PictureB::noiseFill, PictureB::noiseFill, 143, 8}};

// Checks each manifest entry against the size run that covers it, and that the entry's member
// field equals its array index, so entries stay ordered by member. The fileName streamed after a
// failed check names the picture at fault.
template <std::size_t N>
void expectManifestSizes (const std::array<ArtManifest::Entry, N>& entries, const std::vector<SizeRange>& sizes)
{
    // Counts the members visited. Every run is walked in full, so a count below N at the end means
    // some manifest entries lie outside every run.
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

// A bank is indexed by its own pictures' names: a bare number or the other bank's name does not
// compile.
template <typename Bank, typename Index, typename = void>
constexpr bool indexedBy = false;
// This partial specialisation is chosen only when bank[index] on a const bank is well formed.
// Otherwise void_t fails to substitute and the false primary template stays, so the asserts below
// hold only while int and the other bank's names are not accepted as an index.
template <typename Bank, typename Index>
constexpr bool indexedBy<Bank, Index, std::void_t<decltype (std::declval<const Bank&>()[std::declval<Index>()])>> =
    true;
static_assert (indexedBy<Image_Bank, PictureA::Name> && indexedBy<Image_Bank_2, PictureB::Name>);
static_assert (!indexedBy<Image_Bank, int> && !indexedBy<Image_Bank, PictureB::Name>);
static_assert (!indexedBy<Image_Bank_2, int> && !indexedBy<Image_Bank_2, PictureA::Name>);

// Every member at its manifest size, with the pixels JUCE's own reader makes of its resource: each
// picture landed in its own member, whichever thread decoded it.
template <typename Bank, std::size_t N>
void expectDecodedAsJuceReadsThem (const Bank& bank, const std::array<ArtManifest::Entry, N>& entries)
{
    // An ASSERT failure here leaves only this helper, and it does so before the loop reads members
    // the bank may lack.
    ASSERT_EQ (bank.images.size(), N);
    for (std::size_t n = 0; n < N; ++n)
    {
        const auto& image = bank.images[n];
        // A null image would make the size and pixel checks meaningless, so it ends the helper.
        ASSERT_TRUE (image.isValid()) << entries[n].fileName;
        EXPECT_EQ (image.getWidth(), entries[n].width) << entries[n].fileName;
        EXPECT_EQ (image.getHeight(), entries[n].height) << entries[n].fileName;
        // The reference is decoded afresh from the same embedded resource, so a member filled from
        // the wrong resource, or left with another slot's picture, fails samePixels.
        const auto resource = ArtImages::resourceFor (entries[n].bank, entries[n].member);
        EXPECT_TRUE (samePixels (image, juce::ImageFileFormat::loadFrom (resource.data, resource.size)))
            << entries[n].fileName;
    }
}

// PNG files written here byte by byte, for the kinds and faults the embedded pictures lack.
struct PngRecipe
{
    // The defaults give a 9 x 7 RGBA image with 8 bits per channel whose rows cycle through all
    // five filter types.
    int width = 9, height = 7;
    int bitDepth = 8, colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    // Counts of random PLTE and tRNS entries to write; zero leaves that chunk out, and palette
    // pixels are drawn below paletteEntries.
    int paletteEntries = 0, transparentEntries = 0;
    std::vector<int> filters{0, 1, 2, 3, 4}; // one per row, repeated
    int streamBytesAdded = 0;                // more image data than the rows take
    int streamBytesDropped = 0;              // the image data's end cut off
    bool damagedChunk = false;               // a wrong checksum on the last image data chunk
    // Overwrites one palette pixel with paletteEntries, the first index that has no palette
    // colour.
    bool indexPastPalette = false;
};

// Bitwise CRC-32 in the reflected form PNG chunks carry: it starts from all ones and inverts the
// result.
uint32_t crc32Of (const juce::MemoryBlock& block)
{
    uint32_t crc = ~0u;
    for (size_t i = 0; i < block.getSize(); ++i)
    {
        crc ^= (uint8_t) block[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for a set bit, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes length, type, body and CRC in PNG chunk order. The length counts the body only, while the
// CRC covers type and body, which is why the two are joined in typed first. damaged flips the
// CRC's lowest bit, so the chunk fails its check with everything else intact.
void appendChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& body, bool damaged = false)
{
    juce::MemoryBlock typed (type, 4);
    typed.append (body.getData(), body.getSize());
    out.writeIntBigEndian ((int) body.getSize());
    out.write (typed.getData(), typed.getSize());
    out.writeIntBigEndian ((int) (crc32Of (typed) ^ (damaged ? 1u : 0u)));
}

// Bytes from the caller's seeded generator, each in [0, below); the palette case passes
// paletteEntries so that every index names a real entry.
juce::MemoryBlock randomBytes (juce::Random& random, int count, int below = 256)
{
    juce::MemoryBlock bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[i] = (char) random.nextInt (below);
    return bytes;
}

// Builds a whole PNG: random pixel rows filtered as the recipe asks, compressed, then wrapped in
// IHDR, optional PLTE and tRNS, a tEXt chunk, two IDAT chunks and IEND. The generator is seeded
// with 7 and drawn in a fixed order, so each recipe yields the same bytes on every run.
juce::MemoryBlock makePng (const PngRecipe& recipe)
{
    // Samples per pixel by PNG colour type: 6 gives 4, 2 gives 3, 4 gives 2, and grey and palette
    // give 1.
    const int channels = recipe.colourType == 6 ? 4 : recipe.colourType == 2 ? 3 : recipe.colourType == 4 ? 2 : 1;
    juce::Random random (7);

    // The rows of each pass (one pass without interlacing, Adam7's seven with it), each behind its
    // filter byte.
    struct Pass
    {
        int x, y, dx, dy;
    };
    // Each pass starts at (x, y) and steps dx across and dy down; the interlaced list is Adam7's
    // seven passes in order, and the plain list is one pass over every pixel.
    const std::vector<Pass> passes = recipe.interlaced ? std::vector<Pass>{{0, 0, 8, 8},
                                                                           {4, 0, 8, 8},
                                                                           {0, 4, 4, 8},
                                                                           {2, 0, 4, 4},
                                                                           {0, 2, 2, 4},
                                                                           {1, 0, 2, 2},
                                                                           {0, 1, 1, 2}}
                                                       : std::vector<Pass>{{0, 0, 1, 1}};
    // Pixels first, then each row filtered against the one above it, as an encoder does.
    const int bpp = std::max (1, channels * recipe.bitDepth / 8);
    // Prediction by PNG filter type from left (a), above (b) and upper-left (c): 1 Sub, 2 Up, 3
    // Average rounded down, 4 Paeth with ties going to a, then b. Any other type, including 0 and
    // the undefined 5, predicts 0, so the byte is stored as it is. Neighbours lie bpp bytes apart,
    // at least one, so 16-bit RGBA looks 8 bytes back.
    const auto predict = [] (int filter, int a, int b, int c)
    {
        // Paeth estimate p = a + b - c. For example, a 10, b 20 and c 15 give p 15 and distances
        // 5, 5 and 0, so c wins.
        const int p = a + b - c, pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
        return filter == 1   ? a
               : filter == 2 ? b
               : filter == 3 ? (a + b) / 2
               : filter == 4 ? (pa <= pb && pa <= pc ? a
                                : pb <= pc           ? b
                                                     : c)
                             : 0;
    };
    juce::MemoryBlock raw;
    // Counts rows across all passes, so the filter list keeps cycling from one pass into the next
    // instead of restarting.
    size_t row = 0;
    for (const auto& pass : passes)
    {
        // Pass size is ceil((size - start) / step). For example, width 9 in the pass starting at x
        // 4 with step 8 gives (9 - 4 + 7) / 8 = 1 column.
        const int w = (recipe.width - pass.x + pass.dx - 1) / pass.dx,
                  h = (recipe.height - pass.y + pass.dy - 1) / pass.dy;
        // A pass with no pixels, as when the image is narrower or shorter than the pass's start
        // offset, gets no rows and no filter bytes.
        if (w <= 0 || h <= 0)
            continue;
        // Bytes per row, rounded up to whole bytes: 9 RGBA pixels give 36 at 8 bits and 72 at 16
        // bits.
        const int rowBytes = (w * channels * recipe.bitDepth + 7) / 8;
        // A zeroed previous row for the first row of each pass, since PNG filters that row against
        // zeros.
        juce::MemoryBlock above ((size_t) rowBytes, true);
        for (int y = 0; y < h; ++y, ++row)
        {
            const int filter = recipe.filters[row % recipe.filters.size()];
            // Unfiltered pixel bytes for this row; the filtered bytes below come from them, and
            // they become above for the next row.
            const auto pixels = randomBytes (random, rowBytes, recipe.colourType == 3 ? recipe.paletteEntries : 256);
            // The row's filter type byte goes in front of its filtered bytes.
            raw.append ("", 1);
            raw[raw.getSize() - 1] = (char) filter;
            for (int i = 0; i < rowBytes; ++i)
            {
                // Neighbours less than bpp bytes into the row count as 0, the same edge rule a
                // decoder applies.
                const int a = i >= bpp ? (uint8_t) pixels[i - bpp] : 0, b = (uint8_t) above[i];
                const int c = i >= bpp ? (uint8_t) above[i - bpp] : 0;
                // The filtered byte is the pixel minus the prediction, modulo 256, so a decoder
                // adds the prediction back to recover the pixel.
                const char filtered = (char) ((uint8_t) pixels[i] - predict (filter, a, b, c));
                raw.append (&filtered, 1);
            }
            above = pixels;
        }
    }
    // raw[0] is the first row's filter byte and raw[1] its first pixel. With one byte per palette
    // pixel and the default first filter 0, which stores bytes unchanged, raw[2] is the second
    // pixel's index.
    if (recipe.indexPastPalette)
        raw[2] = (char) recipe.paletteEntries; // the first row's second pixel
    // Zero bytes after the last row: decompressed data that no row consumes.
    raw.append (juce::MemoryBlock ((size_t) recipe.streamBytesAdded, true).getData(), (size_t) recipe.streamBytesAdded);

    juce::MemoryOutputStream compressed;
    {
        // The compressor finishes its stream when it is destroyed at the end of this block, so the
        // compressed bytes are complete only after the block closes.
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.write (raw.getData(), raw.getSize());
    }
    auto stream = compressed.getMemoryBlock();
    // Cuts streamBytesDropped bytes off the compressed end, leaving a stream that stops early.
    stream.setSize (stream.getSize() - (size_t) recipe.streamBytesDropped);

    juce::MemoryOutputStream png;
    // PNG signature.
    png.write ("\x89PNG\r\n\x1a\n", 8);
    juce::MemoryOutputStream header;
    header.writeIntBigEndian (recipe.width);
    header.writeIntBigEndian (recipe.height);
    // The IHDR fields after the size: bit depth, colour type, compression 0, filter method 0, and
    // interlace 1 for Adam7 or 0 for none.
    for (int v : {recipe.bitDepth, recipe.colourType, 0, 0, recipe.interlaced ? 1 : 0})
        header.writeByte ((char) v);
    appendChunk (png, "IHDR", header.getMemoryBlock());
    if (recipe.paletteEntries > 0)
        appendChunk (png, "PLTE", randomBytes (random, recipe.paletteEntries * 3));
    if (recipe.transparentEntries > 0)
        appendChunk (png, "tRNS", randomBytes (random, recipe.transparentEntries));
    // An ancillary text chunk of 24 bytes, made of a keyword, a null separator and the text, which
    // a decoder has to pass over.
    appendChunk (png, "tEXt", juce::MemoryBlock ("Comment\0made by the test", 24));
    // The image data in two chunks, as encoders split it.
    const auto half = stream.getSize() / 2;
    // The split falls inside the compressed stream, so a decoder must read the image data across
    // the chunk boundary; only the second chunk can carry the damaged CRC.
    appendChunk (png, "IDAT", juce::MemoryBlock (stream.getData(), half));
    appendChunk (png,
                 "IDAT",
                 juce::MemoryBlock (static_cast<const char*> (stream.getData()) + half, stream.getSize() - half),
                 recipe.damagedChunk);
    appendChunk (png, "IEND", {});
    return png.getMemoryBlock();
}
} // namespace

TEST (ImageBank, ManifestHasEveryMemberAtItsSize)
{
    // Member counts of the two manifests; expectManifestSizes then requires its size runs to
    // account for exactly these counts.
    EXPECT_EQ (ArtManifest::imageBank.size(), 155u);
    EXPECT_EQ (ArtManifest::imageBank2.size(), 117u);
    expectManifestSizes (ArtManifest::imageBank, bankSizes);
    expectManifestSizes (ArtManifest::imageBank2, bank2Sizes);
}

TEST (ImageBank, DecodesEveryPictureIntoItsMemberAndSharesPixelsWithALaterCopy)
{
    Image_Bank_2 first2;
    Image_Bank first;
    expectDecodedAsJuceReadsThem (first, ArtManifest::imageBank);
    expectDecodedAsJuceReadsThem (first2, ArtManifest::imageBank2);

    Image_Bank second;
    Image_Bank_2 second2;
    // A bank built after the first pair must hold the same pixel data object for each member, not
    // just equal pixels; the letter and index streamed on failure name the member.
    for (size_t n = 0; n < (size_t) Image_Bank::size; ++n)
        EXPECT_EQ (second.images[n].getPixelData(), first.images[n].getPixelData()) << "A" << n;
    for (size_t n = 0; n < (size_t) Image_Bank_2::size; ++n)
        EXPECT_EQ (second2.images[n].getPixelData(), first2.images[n].getPixelData()) << "B" << n;

    // The last members are reachable.
    EXPECT_EQ (first[PictureA::choiceSmallGlueDeepBass].getWidth(), 117);
    EXPECT_EQ (first2[PictureB::noiseFill].getWidth(), 143);
}

TEST (ImageBank, BytesThatAreNoPictureGiveANullImage)
{
    // Begins with the PNG signature, so the decoder passes its first check before the data runs
    // out.
    static const char garbage[] = "\x89PNG\r\n\x1a\n this is not really a picture";
    EXPECT_FALSE (ArtImages::decode (garbage, sizeof (garbage)).isValid());
    static const unsigned char noise[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_FALSE (ArtImages::decode (noise, sizeof (noise)).isValid());
    // A null pointer with zero length must give a null image.
    EXPECT_FALSE (ArtImages::decode (nullptr, 0).isValid());
    // Editor picture indices outside 0 to editorSize - 1 give a null image, checked at both ends.
    EXPECT_FALSE (ArtImages::editorPicture (-1).isValid());
    EXPECT_FALSE (ArtImages::editorPicture ((int) ArtManifest::editorSize).isValid());
}

TEST (ImageBank, DecoderMatchesJuceOnGoodPicturesAndRefusesDamagedOnes)
{
    // An indexed strip, a grey knob, a dialog and an editor background.
    const std::pair<ArtManifest::Bank, int> samples[] = {
        {ArtManifest::Bank::imageBank2, PictureB::preampMixStrip},
        {ArtManifest::Bank::imageBank2, PictureB::attackGrey},
        {ArtManifest::Bank::imageBank, PictureA::saveDialog},
        {ArtManifest::Bank::editor, ArtManifest::EditorPicture::backgroundFloor30}};
    // For each sample, decodePng's result must match JUCE's reader in bounds, in pixel format and
    // in every row's bytes.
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
        // Counts the rows whose bytes differ, comparing width * pixelStride bytes per row so that
        // any padding past the last pixel is ignored.
        int differing = 0;
        for (int y = 0; y < ours.getHeight(); ++y)
            differing +=
                std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (ours.getWidth() * a.pixelStride)) !=
                0;
        EXPECT_EQ (differing, 0) << "bank " << (int) bank << " member " << member;

        // Cut short or with a damaged chunk: a null image, where JUCE's own reader would crash.
        EXPECT_FALSE (decodePng (resource.data, resource.size / 2).isValid());
        // A full copy with two bytes flipped, one at offset 40 and one at the midpoint; the
        // decoder must refuse the result.
        juce::MemoryBlock damaged (resource.data, resource.size);
        static_cast<char*> (damaged.getData())[40] ^= 0x5a;
        static_cast<char*> (damaged.getData())[resource.size / 2] ^= 0x5a;
        EXPECT_FALSE (decodePng (damaged.getData(), damaged.getSize()).isValid());
    }
}
} // namespace ImageBankTests

namespace ImageBankTests
{
// Each recipe is written by makePng and decoded by both decodePng and libpng. Both must agree with
// the case's expected outcome, and for accepted files the two images must match pixel for pixel at
// the recipe's size.
TEST (ImageBank, DecoderReadsEveryKindAsLibpngDoesAndRefusesWhatLibpngRefuses)
{
    struct Case
    {
        const char* name;
        PngRecipe recipe;
        bool decodes;
    };
    // Starts from the default recipe, 9 x 7 RGBA with every filter, and applies one case's
    // changes.
    const auto recipe = [] (auto change)
    {
        PngRecipe s;
        change (s);
        return s;
    };
    const Case cases[] = {
        {"RGBA, every filter", {}, true},
        {"RGB, every filter", recipe ([] (PngRecipe& s) { s.colourType = 2; }), true},
        {"palette with transparency, every filter",
         recipe (
             [] (PngRecipe& s)
             {
                 s.colourType = 3;
                 s.paletteEntries = 40;
                 s.transparentEntries = 25;
             }),
         true},
        {"palette, opaque",
         recipe (
             [] (PngRecipe& s)
             {
                 s.colourType = 3;
                 s.paletteEntries = 256;
             }),
         true},
        {"palette index past its end",
         recipe (
             [] (PngRecipe& s)
             {
                 // Both decoders are expected to accept this file, and the pixel comparison then
                 // covers how each one renders the out-of-range index.
                 s.colourType = 3;
                 s.paletteEntries = 12;
                 s.indexPastPalette = true;
             }),
         true},
        {"more image data than rows", recipe ([] (PngRecipe& s) { s.streamBytesAdded = 40; }), true},
        {"grey", recipe ([] (PngRecipe& s) { s.colourType = 0; }), true},
        {"grey and alpha", recipe ([] (PngRecipe& s) { s.colourType = 4; }), true},
        {"16-bit RGBA", recipe ([] (PngRecipe& s) { s.bitDepth = 16; }), true},
        {"interlaced", recipe ([] (PngRecipe& s) { s.interlaced = true; }), true},
        {"a row with filter 5",
         recipe (
             [] (PngRecipe& s) {
                 // Rows cycle through 0, 2, 5, so the third row carries filter type 5, which PNG
                 // does not define.
                 s.filters = {0, 2, 5};
             }),
         false},
        {"image data cut short", recipe ([] (PngRecipe& s) { s.streamBytesDropped = 12; }), false},
        {"a damaged image data chunk", recipe ([] (PngRecipe& s) { s.damagedChunk = true; }), false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto png = makePng (c.recipe);
        const auto ours = decodePng (png.getData(), png.getSize());
        const auto libpngs = decodePngWithLibpng (png.getData(), png.getSize());
        // A mismatch ends the whole test, not just this case, so later cases go unchecked after
        // the first disagreement.
        ASSERT_EQ (ours.isValid(), c.decodes);
        ASSERT_EQ (libpngs.isValid(), c.decodes);
        if (c.decodes)
        {
            EXPECT_EQ (ours.getBounds(), juce::Rectangle<int> (c.recipe.width, c.recipe.height));
            EXPECT_TRUE (samePixels (ours, libpngs));
        }
    }
}
} // namespace ImageBankTests
