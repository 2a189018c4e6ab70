#include "RowRuns.h"

#include <algorithm>

juce::uint32 RowRuns::View::at (int column, int row) const noexcept
{
    int x = origin + column;
    if (x >= pixels.width)
        x -= pixels.width;
    return reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, row))->getNativeARGB();
}

void RowRuns::measure (const View& view)
{
    const int w = view.width;
    const int h = view.pixels.height;
    runs.assign ((size_t) h, {});
    changes.assign ((size_t) h, {0, w});
    if (w <= 0)
        return;
    for (int y = 0; y < h; ++y)
    {
        auto& r = runs[(size_t) y];
        r.headValue = view.at (0, y);
        r.tailValue = view.at (w - 1, y);
        for (r.headEnd = 1; r.headEnd < w && view.at (r.headEnd, y) == r.headValue;)
            ++r.headEnd;
        for (r.tailStart = w - 1; r.tailStart > 0 && view.at (r.tailStart - 1, y) == r.tailValue;)
            --r.tailStart;
    }
}

const std::vector<RowRuns::Change>& RowRuns::scrolled (const View& view, int shift, int leftTo, int rightFrom)
{
    const int w = view.width;
    const int h = view.pixels.height;
    if (rows() != h || w <= 0)
    {
        measure (view);
        return changes;
    }

    // Columns from rightStart on are new or lay outside the counted columns before the scroll;
    // the ones between leftTo and rightStart show what they showed `shift` columns further right.
    const int rightStart = std::clamp (std::min (rightFrom, w - shift), 0, w);
    leftTo = std::clamp (leftTo, 0, rightStart);
    for (int y = 0; y < h; ++y)
    {
        const auto old = runs[(size_t) y];
        Runs r;

        // The head: read through the columns drawn anew at the left; where the old head, moved,
        // goes on past them, its columns are known to hold the value still.
        r.headValue = view.at (0, y);
        int c = 0;
        const auto scanRight = [&] (int limit)
        {
            while (c < limit && view.at (c, y) == r.headValue)
                ++c;
        };
        scanRight (leftTo);
        if (c == leftTo && r.headValue == old.headValue && old.headEnd - shift > leftTo)
            c = std::min (old.headEnd - shift, rightStart);
        scanRight (w);
        r.headEnd = c;

        // The tail, the same way from the right.
        r.tailValue = view.at (w - 1, y);
        c = w;
        const auto scanLeft = [&] (int limit)
        {
            while (c > limit && view.at (c - 1, y) == r.tailValue)
                --c;
        };
        scanLeft (rightStart);
        if (c == rightStart && r.tailValue == old.tailValue && old.tailStart - shift < rightStart)
            c = std::max (old.tailStart - shift, leftTo);
        scanLeft (0);
        r.tailStart = c;

        // Columns in both heads with the same value, or in both tails, look as they did.
        changes[(size_t) y] = {r.headValue == old.headValue ? std::min (r.headEnd, old.headEnd) : 0,
                               r.tailValue == old.tailValue ? std::max (r.tailStart, old.tailStart) : w};
        runs[(size_t) y] = r;
    }
    return changes;
}
