#include "BufferedPicture.h"

#include "LargePictures.h"
#include "PictureBands.h"
#include "WindowPixels.h"
#include "platform/ParallelWork.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <system_error>
#include <typeinfo>

BufferedPicture::BufferedPicture (juce::Component& c, WhenScaled scaled)
    : owner (c)
    , whenScaled (scaled)
{
}

void BufferedPicture::setBuffered (juce::Component& component, bool buffered, WhenScaled whenScaled)
{
    if (!buffered)
        component.setCachedComponentImage (nullptr);
    else if (!isBuffered (component))
        component.setCachedComponentImage (new BufferedPicture (component, whenScaled));
}

bool BufferedPicture::isBuffered (const juce::Component& component)
{
    return dynamic_cast<BufferedPicture*> (component.getCachedComponentImage()) != nullptr;
}

// Any change draws the whole picture again: the pictures buffered here change rarely.
bool BufferedPicture::invalidateAll()
{
    valid = false;
    return true;
}

bool BufferedPicture::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void BufferedPicture::releaseResources()
{
    pieces.clear();
    valid = false;
}

namespace
{
// The size in pixels of a component's picture for a window of this pixel scale, and whether the
// picture lies one to one on the window's pixels.
struct PixelSize
{
    int w, h;
    bool oneToOne;
};

PixelSize pixelSizeOf (juce::Rectangle<int> bounds, float scale)
{
    const auto scaled = bounds * scale;
    const int w = std::max (1, scaled.getWidth());
    const int h = std::max (1, scaled.getHeight());
    return {w,
            h,
            std::abs ((float) w - (float) bounds.getWidth() * scale) < 0.001f &&
                std::abs ((float) h - (float) bounds.getHeight() * scale) < 0.001f};
}
} // namespace

void BufferedPicture::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto [w, h, oneToOne] = pixelSizeOf (bounds, scale);

    if (!oneToOne && whenScaled == WhenScaled::paintDirect)
    {
        releaseResources();
        owner.paintEntireComponent (g, false);
        return;
    }

    if (!valid || pictureBounds != juce::Rectangle<int> (w, h) || scale != pictureScale)
        draw (w, h, scale, oneToOne);

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    const auto toView =
        juce::AffineTransform::scale ((float) bounds.getWidth() / (float) w, (float) bounds.getHeight() / (float) h);
    // A window's paint is often clipped to several areas far apart (the graph and the meters):
    // a piece between them is passed over, not drawn into nothing. A piece that lies one to one
    // on the window's pixels goes straight into them where the window allows.
    auto* window = oneToOne ? WindowPixels::rendererOf (g) : nullptr;
    for (const auto& piece : pieces)
    {
        const auto area = piece.area.toFloat().transformedBy (toView);
        if (!g.clipRegionIntersects (area.getSmallestIntegerContainer()))
            continue;
        if (window != nullptr && window->drawPicture (piece.image, area))
            continue;
        const auto place = juce::AffineTransform::translation ((float) piece.area.getX(), (float) piece.area.getY())
                               .followedBy (toView);
        g.drawImageTransformed (piece.image, place, false);
    }
}

namespace
{
// JUCE's own ImageComponent draws nothing but its picture: such a component is drawn in bands, as
// its paint would draw it, on several threads at once.
const juce::ImageComponent* plainPictureOf (const juce::Component& component)
{
    return typeid (component) == typeid (juce::ImageComponent) ? static_cast<const juce::ImageComponent*> (&component)
                                                               : nullptr;
}

// The picture a drawing is made in before its pieces are copied out of it: one for the process,
// kept and used again by every drawing on the message thread, so that fresh memory (slow to touch
// the first time) is asked for only when a drawing is larger than any before. A drawing inside
// another's gets a picture of its own.
class ScratchPicture : private juce::DeletedAtShutdown
{
public:
    ~ScratchPicture() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ScratchPicture)

    // A w x h ARGB picture for one drawing, to be cleared by the drawing (`cleared` says whether it
    // is already).
    class Loan
    {
    public:
        Loan (int w, int h)
            : scratch (ScratchPicture::getInstance())
        {
            if (scratch->lent)
            {
                picture = juce::Image (juce::Image::ARGB, w, h, true, LargePictureType());
                cleared = true;
                return;
            }
            scratch->lent = true;
            auto& kept = scratch->whole;
            if (kept.getWidth() < w || kept.getHeight() < h)
            {
                const int wide = std::max (w, kept.getWidth()), high = std::max (h, kept.getHeight());
                kept = {};
                kept = juce::Image (juce::Image::ARGB, wide, high, false, LargePictureType());
            }
            picture = kept.getClippedImage ({w, h});
            ownsScratch = true;
        }
        ~Loan()
        {
            if (ownsScratch)
                scratch->lent = false;
        }

        juce::Image picture;
        bool cleared = false;

    private:
        ScratchPicture* scratch;
        bool ownsScratch = false;

        JUCE_DECLARE_NON_COPYABLE (Loan)
    };

private:
    juce::Image whole;
    bool lent = false;
};

JUCE_IMPLEMENT_SINGLETON (ScratchPicture)

// Each tile of a band of rows: 0 without a visible pixel, 1 partly transparent, 2 opaque; runs of
// tiles of one kind in each row of tiles, in the order of the rows.
void measureTiles (const juce::Image::BitmapData& data,
                   juce::Rectangle<int> band,
                   int tileSize,
                   juce::RectangleList<int>& opaqueRuns,
                   juce::RectangleList<int>& blendedRuns)
{
    const int w = band.getWidth();
    const int columns = (w + tileSize - 1) / tileSize;
    std::vector<juce::uint8> kinds ((size_t) columns);
    for (int top = band.getY(); top < band.getBottom(); top += tileSize)
    {
        const int bottom = std::min (band.getBottom(), top + tileSize);
        for (int c = 0; c < columns; ++c)
        {
            bool anyShown = false, allOpaque = true;
            const int right = std::min (w, (c + 1) * tileSize);
            for (int y = top; y < bottom; ++y)
            {
                const auto* line = data.getLinePointer (y);
                for (int x = c * tileSize; x < right; ++x)
                {
                    const auto alpha =
                        reinterpret_cast<const juce::PixelARGB*> (line + x * data.pixelStride)->getAlpha();
                    anyShown = anyShown || alpha != 0;
                    allOpaque = allOpaque && alpha == 255;
                }
            }
            kinds[(size_t) c] = (juce::uint8) (allOpaque ? 2 : anyShown ? 1 : 0);
        }
        for (int c = 0; c < columns;)
        {
            const auto kind = kinds[(size_t) c];
            const int start = c;
            while (c < columns && kinds[(size_t) c] == kind)
                ++c;
            const juce::Rectangle<int> run (
                start * tileSize, top, std::min (w, c * tileSize) - start * tileSize, bottom - top);
            if (kind == 2)
                opaqueRuns.addWithoutMerging (run);
            else if (kind == 1)
                blendedRuns.addWithoutMerging (run);
        }
    }
}

// Rows of a piece's pixels copied out of the picture: RGB from opaque ARGB pixels (as JUCE
// converts them), or ARGB as they are.
void copyRows (const juce::Image::BitmapData& from,
               juce::Point<int> origin,
               const juce::Image::BitmapData& to,
               int firstRow,
               int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
    {
        const auto* source = from.getPixelPointer (origin.x, origin.y + y);
        auto* target = to.getLinePointer (y);
        if (to.pixelFormat == juce::Image::RGB)
            for (int x = 0; x < to.width; ++x)
                reinterpret_cast<juce::PixelRGB*> (target + x * to.pixelStride)
                    ->set (*reinterpret_cast<const juce::PixelARGB*> (source + x * from.pixelStride));
        else
            std::copy_n (source, (size_t) to.width * (size_t) from.pixelStride, target);
    }
}

// Clears rows of a picture's area (w pixels wide from its left edge) to transparent.
void clearRows (const juce::Image::BitmapData& data, int width, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        std::fill_n (data.getLinePointer (y), (size_t) width * (size_t) data.pixelStride, (juce::uint8) 0);
}
} // namespace

// The pieces of a plain picture component's buffer, drawn on a helper thread from copies of what
// the drawing needs. Kept in the component's properties until its buffer's first drawing takes it.
class BufferedPicture::Ahead : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<Ahead>;

    Ahead (const juce::ImageComponent& component, int w, int h, float pixelScale)
        : shown (component.getImage())
        , placement (component.getImagePlacement())
        , bounds (component.getLocalBounds())
        , size (w, h)
        , scale (pixelScale)
    {
        // Copies, not the component: it may change or go while the helper draws.
        pieces = std::async (
            std::launch::async,
            [shown = shown, placement = placement, ownBounds = bounds.toFloat(), w, h, pixelScale, stop = &dropped]
            {
                const juce::Image picture (juce::Image::ARGB, w, h, true, LargePictureType());
                const auto runs = drawPlainPicture (picture, pixelScale, true, true, shown, placement, ownBounds, stop);
                return piecesOf (picture, runs, stop);
            });
    }

    // A drawing nobody took (its component changed or went first) stops at its next band.
    ~Ahead() override { dropped = true; }

    static constexpr const char* property = "bufferedPictureAhead";

    // The drawing waiting in the component's properties, taken out of them.
    static Ptr takeFrom (juce::Component& component)
    {
        auto& properties = component.getProperties();
        if (!properties.contains (property))
            return nullptr;
        Ptr ahead = dynamic_cast<Ahead*> (properties[property].getObject());
        properties.remove (property);
        return ahead;
    }

    // Whether this is the drawing the component's buffer would make now.
    bool isFor (const juce::Component& component, int w, int h, float pixelScale) const
    {
        const auto* plain = plainPictureOf (component);
        return plain != nullptr && plain->getImage() == shown && plain->getImagePlacement() == placement &&
               component.getLocalBounds() == bounds && size == juce::Point<int> (w, h) && scale == pixelScale &&
               pieces.valid();
    }

    // Waits for the helper.
    std::vector<Piece> takePieces() { return pieces.get(); }

private:
    const juce::Image shown;
    const juce::RectanglePlacement placement;
    const juce::Rectangle<int> bounds;
    const juce::Point<int> size;
    const float scale;
    std::atomic<bool> dropped{false};
    // Its destruction (before the flag's) waits for the helper.
    std::future<std::vector<Piece>> pieces;
};

namespace
{
// A smaller picture takes the first paint a few milliseconds: helpers drawing it ahead would only
// compete with the opening for the cores.
constexpr long long smallestPictureDrawnAhead = 1000 * 1000;
} // namespace

void BufferedPicture::drawAhead (juce::Component& component, float pixelScale)
{
    // Only a picture that maps one to one onto the window's pixels is kept in pieces (see paint).
    const auto* plain = plainPictureOf (component);
    const auto [w, h, oneToOne] = pixelSizeOf (component.getLocalBounds(), pixelScale);
    if (plain == nullptr || !plain->getImage().isValid() || !oneToOne || (long long) w * h < smallestPictureDrawnAhead)
        return;
    try
    {
        component.getProperties().set (Ahead::property, new Ahead (*plain, w, h, pixelScale));
    }
    catch (const std::system_error&)
    {
        // No helper thread: the buffer draws the picture itself.
    }
}

void BufferedPicture::draw (int w, int h, float scale, bool oneToOne)
{
    pieces.clear();
    pictureBounds = {w, h};
    pictureScale = scale;
    valid = true;

    if (auto ahead = Ahead::takeFrom (owner); ahead != nullptr && oneToOne && ahead->isFor (owner, w, h, scale))
    {
        pieces = ahead->takePieces();
        return;
    }

    // Drawn as JUCE draws a buffered component: into the scratch picture when only pieces of it are
    // kept, else into a picture of its own.
    std::optional<ScratchPicture::Loan> loan;
    if (oneToOne)
        loan.emplace (w, h);
    const juce::Image picture = loan ? loan->picture : juce::Image (juce::Image::ARGB, w, h, true, LargePictureType());
    const auto runs = paintInto (picture, scale, !loan || loan->cleared, oneToOne);
    if (oneToOne)
        pieces = piecesOf (picture, runs);
    else
        pieces.push_back ({{0, 0, w, h}, picture});
}

BufferedPicture::Runs BufferedPicture::paintInto (const juce::Image& picture, float scale, bool cleared, bool measure)
{
    // A large picture is shared out in bands of whole rows of tiles, each band on a thread of its
    // own: its drawing, where the component allows that, and the measuring of its tiles.
    const int w = picture.getWidth(), h = picture.getHeight();
    const bool severalBands = PictureBands::bandsOf (w, h, tileSize, PictureBands::threadsFor (w, h)).size() > 1;
    // Only a component that paints nothing but itself, without an effect, can be drawn in bands.
    const bool alone = severalBands && owner.getNumChildComponents() == 0 && owner.getComponentEffect() == nullptr;
    const auto* plainPicture = alone ? plainPictureOf (owner) : nullptr;
    auto* painter = alone && plainPicture == nullptr ? dynamic_cast<BandedPainter*> (&owner) : nullptr;

    if (plainPicture != nullptr)
        return drawPlainPicture (picture,
                                 scale,
                                 cleared,
                                 measure,
                                 plainPicture->getImage(),
                                 plainPicture->getImagePlacement(),
                                 owner.getLocalBounds().toFloat());
    if (painter != nullptr)
    {
        painter->prepareBands();
        return drawInBands (picture, scale, cleared, measure, [&] (juce::Graphics& g) { painter->paintBand (g); });
    }

    if (!cleared)
        juce::Image (picture).clear (picture.getBounds());
    {
        juce::Graphics pictureGraphics (picture);
        pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
        owner.paintEntireComponent (pictureGraphics, true);
    }
    return drawInBands (picture, scale, true, measure, nullptr);
}

BufferedPicture::Runs BufferedPicture::drawPlainPicture (const juce::Image& picture,
                                                         float scale,
                                                         bool cleared,
                                                         bool measure,
                                                         const juce::Image& shown,
                                                         juce::RectanglePlacement placement,
                                                         juce::Rectangle<float> bounds,
                                                         const std::atomic<bool>* stop)
{
    // ImageComponent::paint, in each band.
    return drawInBands (
        picture,
        scale,
        cleared,
        measure,
        [&] (juce::Graphics& g)
        {
            g.setOpacity (1.0f);
            g.drawImage (shown, bounds, placement);
        },
        stop);
}

BufferedPicture::Runs BufferedPicture::drawInBands (const juce::Image& picture,
                                                    float scale,
                                                    bool cleared,
                                                    bool measure,
                                                    const std::function<void (juce::Graphics&)>& drawBand,
                                                    const std::atomic<bool>* stop)
{
    const int w = picture.getWidth(), h = picture.getHeight();
    const int threads = PictureBands::threadsFor (w, h);
    const auto bands = PictureBands::bandsOf (w, h, tileSize, threads);
    std::vector<std::unique_ptr<juce::LowLevelGraphicsContext>> bandContexts;
    if (drawBand)
        bandContexts = PictureBands::contextsFor (picture, bands);

    std::vector<Runs> runsOf (bands.size());
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readWrite);
    ParallelWork::forEachIndex (bands.size(),
                                threads,
                                [&] (size_t index)
                                {
                                    if (stop != nullptr && stop->load (std::memory_order_relaxed))
                                        return;
                                    const auto band = bands[index];
                                    if (drawBand)
                                    {
                                        if (!cleared)
                                            clearRows (data, w, band.getY(), band.getBottom());
                                        juce::Graphics g (*bandContexts[index]);
                                        g.addTransform (juce::AffineTransform::scale (scale));
                                        drawBand (g);
                                    }
                                    if (measure)
                                    {
                                        auto& [opaque, blended] = runsOf[index];
                                        measureTiles (data, band, tileSize, opaque, blended);
                                    }
                                });

    // The bands' runs in the order of their rows, as one drawing measures them.
    Runs runs;
    for (const auto& [opaque, blended] : runsOf)
    {
        for (const auto& run : opaque)
            runs.opaque.addWithoutMerging (run);
        for (const auto& run : blended)
            runs.blended.addWithoutMerging (run);
    }
    runs.opaque.consolidate();
    runs.blended.consolidate();
    return runs;
}

// The pieces, like every picture drawn here, are LargePictureType pictures: the first drawing of a
// large editor then touches fresh memory a few large pages at a time, not 4 KB at a time.
std::vector<BufferedPicture::Piece>
BufferedPicture::piecesOf (const juce::Image& picture, const Runs& runs, const std::atomic<bool>* stop)
{
    std::vector<Piece> pieces;
    for (const auto& run : runs.opaque)
        pieces.push_back (
            {run, juce::Image (juce::Image::RGB, run.getWidth(), run.getHeight(), false, LargePictureType())});
    for (const auto& run : runs.blended)
        pieces.push_back (
            {run, juce::Image (juce::Image::ARGB, run.getWidth(), run.getHeight(), false, LargePictureType())});

    // The pieces' rows copied on every thread, a few dozen rows at a time.
    constexpr int rowsAtATime = 64;
    std::vector<std::unique_ptr<juce::Image::BitmapData>> targets;
    std::vector<std::pair<size_t, int>> chunks; // piece, first row
    targets.reserve (pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        targets.push_back (
            std::make_unique<juce::Image::BitmapData> (pieces[i].image, juce::Image::BitmapData::writeOnly));
        for (int row = 0; row < pieces[i].area.getHeight(); row += rowsAtATime)
            chunks.emplace_back (i, row);
    }
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    ParallelWork::forEachIndex (
        chunks.size(),
        PictureBands::threadsFor (picture.getWidth(), picture.getHeight()),
        [&] (size_t c)
        {
            if (stop != nullptr && stop->load (std::memory_order_relaxed))
                return;
            const auto [i, row] = chunks[c];
            const auto& target = *targets[i];
            copyRows (data, pieces[i].area.getPosition(), target, row, std::min (target.height, row + rowsAtATime));
        });
    return pieces;
}
