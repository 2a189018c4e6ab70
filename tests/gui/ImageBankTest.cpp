#include "gui/art/Image_Bank.h"
#include "gui/art/PngDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace ImageBankTests
{
namespace
{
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

// A bank is indexed by its own pictures' names: a bare number or the other bank's name does not
// compile.
template <typename Bank, typename Index, typename = void>
constexpr bool indexedBy = false;
template <typename Bank, typename Index>
constexpr bool indexedBy<Bank, Index, std::void_t<decltype (std::declval<const Bank&>()[std::declval<Index>()])>> =
    true;
static_assert (indexedBy<Image_Bank, PictureA::Name> && indexedBy<Image_Bank_2, PictureB::Name>);
static_assert (!indexedBy<Image_Bank, int> && !indexedBy<Image_Bank, PictureB::Name>);
static_assert (!indexedBy<Image_Bank_2, int> && !indexedBy<Image_Bank_2, PictureA::Name>);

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
    const std::pair<ArtManifest::Bank, int> samples[] = {
        {ArtManifest::Bank::imageBank2, PictureB::preampMixStrip},
        {ArtManifest::Bank::imageBank2, PictureB::attackGrey},
        {ArtManifest::Bank::imageBank, PictureA::saveDialog},
        {ArtManifest::Bank::editor, ArtManifest::EditorPicture::backgroundFloor30}};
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
} // namespace ImageBankTests
