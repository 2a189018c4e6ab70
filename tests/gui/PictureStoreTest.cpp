#include "gui/art/PictureStore.h"
#include "gui/art/Image_Bank.h"
#include "gui/art/PendingPicture.h"
#include "gui/art/PngDecoder.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace PictureStoreTests
{
namespace
{

const char notAPicture[] = "\x89PNG\r\n\x1a\n not a picture at all";

// Pictures of Image_Bank_2 (film strips and small ones of the same size among them), with cut
// short, garbage and missing data between them.
std::vector<PictureStore::Source> mixedSources()
{
    std::vector<PictureStore::Source> sources;
    for (int member = 0; member < (int) ArtManifest::imageBank2Size; member += 3)
    {
        const auto r = ArtImages::resourceFor (ArtManifest::Bank::imageBank2, member);
        sources.push_back ({r.data, r.size});
        if (member % 4 == 0)
            sources.push_back ({r.data, r.size / 2});
        if (member % 5 == 0)
            sources.push_back ({notAPicture, sizeof (notAPicture)});
        if (member % 7 == 0)
            sources.push_back ({});
    }
    return sources;
}

std::vector<int> allIndices (const PictureStore& store)
{
    std::vector<int> indices;
    for (int i = 0; i < store.size(); ++i)
        indices.push_back (i);
    return indices;
}
} // namespace

TEST (PictureStore, EachPictureDecodedOnceIntoItsOwnSlotWithNullsForBrokenData)
{
    const auto sources = mixedSources();
    PictureStore store (sources);
    store.decodeAll (allIndices (store), 8);
    EXPECT_EQ (store.decodeCount(), store.size());

    int nulls = 0;
    for (int i = 0; i < store.size(); ++i)
    {
        const auto image = store.get (i);
        nulls += image.isNull();
        EXPECT_TRUE (samePixels (image, decodePng (sources[(size_t) i].data, sources[(size_t) i].size))) << i;
    }
    EXPECT_GE (nulls, 10);
    EXPECT_LT (nulls, store.size() / 2);

    // Asked again: the same pixels, nothing decoded anew; out of range gives a null image.
    const auto first = store.get (0);
    store.decodeAll (allIndices (store), 8);
    EXPECT_EQ (store.get (0).getPixelData(), first.getPixelData());
    EXPECT_TRUE (store.get (-1).isNull());
    EXPECT_TRUE (store.get (store.size()).isNull());
    EXPECT_EQ (store.decodeCount(), store.size());
}

TEST (PictureStore, ThreadsAskingAtOnceShareOneDecodeOfEachPicture)
{
    const auto sources = mixedSources();
    for (int round = 0; round < 3; ++round)
    {
        PictureStore store (sources);
        auto indices = allIndices (store);
        std::vector<std::vector<juce::Image>> seen (4);
        std::vector<std::thread> askers;
        for (size_t t = 0; t < seen.size(); ++t)
            askers.emplace_back (
                [&store, &seen, &indices, t]
                {
                    // Two threads decode the whole list, two ask for single pictures from the far end.
                    if (t % 2 == 0)
                        store.decodeAll (indices, 3);
                    for (int i = store.size(); i-- > 0;)
                        seen[t].push_back (store.get (t % 2 == 0 ? i : store.size() - 1 - i));
                });
        for (auto& asker : askers)
            asker.join();

        EXPECT_EQ (store.decodeCount(), store.size());
        for (int i = 0; i < store.size(); ++i)
        {
            const auto* pixels = store.get (i).getPixelData();
            EXPECT_EQ (seen[0][(size_t) (store.size() - 1 - i)].getPixelData(), pixels) << i;
            EXPECT_EQ (seen[1][(size_t) i].getPixelData(), pixels) << i;
        }
    }
}

// Decoded in the background, every picture whose header says its size is handed out at once with
// that size and format; its pixels are then the decoded ones, or clear where the data breaks off.
TEST (PictureStore, PicturesDecodedInTheBackgroundAreHandedOutAtOnceWithTheirPixelsToCome)
{
    const auto sources = mixedSources();
    for (bool waitFirst : {false, true})
    {
        PictureStore store (sources);
        store.decodeInBackground (allIndices (store), 3);
        if (waitFirst)
            store.finishBackground();

        int pending = 0;
        for (int i = 0; i < store.size(); ++i)
        {
            const auto& source = sources[(size_t) i];
            const auto image = store.get (i);
            const auto expected = decodePng (source.data, source.size);
            if (const auto shape = readPngShape (source.data, source.size))
            {
                ++pending;
                ASSERT_EQ (image.getWidth(), shape->width) << i;
                ASSERT_EQ (image.getHeight(), shape->height) << i;
                if (expected.isValid())
                    EXPECT_TRUE (samePixels (image, expected)) << i;
                else
                    EXPECT_TRUE (samePixels (image, juce::Image (image.getFormat(), shape->width, shape->height, true)))
                        << i;
            }
            else
            {
                EXPECT_TRUE (expected.isNull()) << i;
                EXPECT_TRUE (image.isNull()) << i;
            }
        }
        EXPECT_GT (pending, store.size() / 2);
        store.finishBackground();
        EXPECT_EQ (store.decodeCount(), store.size());
    }

    // A store that goes while its background threads still decode waits for them.
    PictureStore store (sources);
    store.decodeInBackground (allIndices (store), 2);
}

// A pending picture drawn before its pixels are there: the drawing waits for them and shows them,
// whichever thread asks first; one that arrives in another shape is drawn as a clear picture.
TEST (PendingPicture, DrawingWaitsForThePixelsAndShowsThem)
{
    const auto r = ArtImages::resourceFor (ArtManifest::Bank::imageBank2, 0);
    const auto decoded = decodePng (r.data, r.size);
    ASSERT_TRUE (decoded.isValid());

    struct Case
    {
        juce::Image arriving;
        bool clear;
    };
    for (const auto& c : {Case{decoded, false}, Case{juce::Image(), true}, Case{decoded.rescaled (3, 3), true}})
    {
        const juce::Image picture (*new PendingPicture (decoded.getFormat(), decoded.getWidth(), decoded.getHeight()));
        juce::Image drawn (juce::Image::ARGB, decoded.getWidth(), decoded.getHeight(), true);
        std::thread drawer (
            [&]
            {
                juce::Graphics g (drawn);
                g.drawImageAt (picture, 0, 0);
            });
        dynamic_cast<PendingPicture&> (*picture.getPixelData()).arrive (c.arriving);
        drawer.join();

        juce::Image expected (juce::Image::ARGB, decoded.getWidth(), decoded.getHeight(), true);
        if (!c.clear)
        {
            juce::Graphics g (expected);
            g.drawImageAt (decoded, 0, 0);
        }
        EXPECT_TRUE (samePixels (drawn, expected));
        EXPECT_TRUE (samePixels (
            picture.createCopy(),
            c.clear ? juce::Image (decoded.getFormat(), decoded.getWidth(), decoded.getHeight(), true) : decoded));
    }
}

} // namespace PictureStoreTests
