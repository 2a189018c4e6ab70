#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A picture that scrolls left and gets new columns at both ends changes only in parts of its
// rows: where a row holds one colour before and after (empty above the history's traces, the
// wave's flat fill below them), it looks the same. For each row this keeps the run of equal
// pixels at its left end (its head) and at its right end (its tail); a scroll moves them and
// reads only the columns drawn anew, and the columns where a run ends.
class RowRuns
{
public:
    // A picture kept as a ring in x: view column c of a row lies in picture column
    // (origin + c) mod the picture's width. Only view columns 0 to width - 1 count.
    struct View
    {
        const juce::Image::BitmapData& pixels;
        int origin = 0;
        int width = 0;

        juce::uint32 at (int column, int row) const noexcept;
    };

    // The columns of a row that may look different: [from, to), none when from >= to.
    struct Change
    {
        int from = 0, to = 0;
        bool isEmpty() const noexcept { return from >= to; }
    };

    // Reads every row anew; each row counts as changed whole.
    void measure (const View&);

    // After the view scrolled `shift` columns to the left (column c now shows what column
    // c + shift showed) and its columns before `leftTo` and from `rightFrom` on were drawn anew:
    // for each row, the columns that may look different.
    const std::vector<Change>& scrolled (const View&, int shift, int leftTo, int rightFrom);

    int rows() const noexcept { return (int) runs.size(); }

private:
    struct Runs
    {
        int headEnd = 0;   // columns [0, headEnd) hold headValue
        int tailStart = 0; // columns [tailStart, width) hold tailValue
        juce::uint32 headValue = 0, tailValue = 0;
    };
    std::vector<Runs> runs;
    std::vector<Change> changes;
};
