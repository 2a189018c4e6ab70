#include "Digi_LevelMeter.h"

#include "MeterScale.h"
#include "core/Palette.h"
#include "core/PluginProcessor.h"

Digi_LevelMeter::Digi_LevelMeter (KQ_Plugin_Template& p)
    : processor (p)
{
    colours.fill (juce::Colour (0xFF008000));
}

void Digi_LevelMeter::setOrientation (int o) { orientation = o; }

void Digi_LevelMeter::setRange (float exponent, float floor)
{
    curveExponent = exponent;
    floorDb = floor;
    inverseRange = 1.0f / (0.0f - floor);
}

void Digi_LevelMeter::setPeakLevels (double left, double right)
{
    peakLeft = left;
    peakRight = right;
}

void Digi_LevelMeter::setHoldLevels (double left, double right)
{
    holdLeft = left;
    holdRight = right;
}

void Digi_LevelMeter::setRmsLevels (double left, double right)
{
    rmsLeft = left;
    rmsRight = right;
}

juce::Point<double> Digi_LevelMeter::getRepaintLimit() const noexcept
{
    return orientation == 1 ? juce::Point<double> (verticalLimitW, verticalLimitH)
                            : juce::Point<double> (horizontalLimitW, horizontalLimitH);
}

void Digi_LevelMeter::resized()
{
    const double s = processor.currentUiScale;
    width = getWidth();
    height = getHeight();
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    leftGap = s * 0.85;
    rightGap = s * 0.9;
    unit = s;
    markerHeight = s * 3.0;
    markerWidth = s * 4.0;
    verticalLimitW = 20.0 * s;
    verticalLimitH = 300.0 * s;
    horizontalLimitW = 730.0 * s;
    horizontalLimitH = 50.0 * s;

    if (orientation == 1)
    {
        colours[0] = juce::Colour (Palette::meterPeak); // peak bars
        colours[1] = juce::Colour (Palette::meterHold); // hold markers
        colours[2] = juce::Colour (Palette::meterRms);  // RMS bars
    }
    else
    {
        colours[0] = juce::Colour (Palette::meterHorizontalBack); // background
        colours[1] = juce::Colour (Palette::meterHorizontalPeak); // peak bars
        colours[2] = juce::Colour (Palette::meterHorizontalHold); // hold markers
        colours[3] = juce::Colour (Palette::meterHorizontalRms);  // RMS bars
    }
}

double Digi_LevelMeter::position (double level) const noexcept
{
    const double u = mapLevelToUnit (level, floorDb, inverseRange, curveExponent);
    return orientation == 1 ? height - u * height : u * width;
}

void Digi_LevelMeter::paint (juce::Graphics& g)
{
    const auto fill = [&g] (double x, double y, double w, double h)
    { g.fillRect (juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h)); };

    if (orientation == 1)
    {
        const double leftW = halfWidth - leftGap;
        const double rightW = (width - rightGap) - halfWidth;
        const auto bars = [&] (double left, double right)
        {
            const double pl = position (left), pr = position (right);
            fill (0.0, pl, leftW, height - pl);
            fill (halfWidth, pr, rightW, height - pr);
        };

        g.setColour (colours[0]);
        bars (peakLeft, peakRight);
        g.setColour (colours[1]);
        if (holdLeft > 0.0001)
            fill (0.0, position (holdLeft), leftW, markerHeight);
        if (holdRight > 0.0001)
            fill (halfWidth, position (holdRight), rightW, markerHeight);
        g.setColour (colours[2]);
        bars (rmsLeft, rmsRight);
        return;
    }

    const double topH = halfHeight - unit;
    const double bottomH = (height - unit) - halfHeight;
    const auto bars = [&] (double left, double right)
    {
        fill (0.0, 0.0, position (left), topH);
        fill (0.0, halfHeight, position (right), bottomH);
    };

    g.setColour (colours[0]);
    fill (0.0, 0.0, width, height);
    g.setColour (colours[1]);
    bars (peakLeft, peakRight);
    g.setColour (colours[2]);
    if (holdLeft > 0.0001)
        fill (position (holdLeft), 0.0, markerWidth, topH);
    if (holdRight > 0.0001)
        fill (position (holdRight), halfHeight, markerWidth, bottomH);
    g.setColour (colours[3]);
    bars (rmsLeft, rmsRight);
}
