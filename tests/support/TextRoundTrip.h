#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

// Every display text of a parameter at its minimum, maximum and default, and at each item of a choice,
// must read back to the value it was made from, within the display's rounding (a tenth at most).
// `parameter` does the conversions (the processor's own parameter, or a hosted plug-in's); `reference` is
// the processor's parameter of the same ID, which gives the units.
inline void expectTextsReadBack (juce::AudioProcessorParameter& parameter, juce::RangedAudioParameter& reference)
{
    std::vector<float> values{0.0f, 1.0f, reference.getDefaultValue()};
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&reference))
        for (int item = 0; item < choice->choices.size(); ++item)
            values.push_back (choice->convertTo0to1 ((float) item));

    for (const float normalised : values)
    {
        const auto text = parameter.getText (normalised, 1024);
        const float shown = reference.convertFrom0to1 (normalised);
        const float read = reference.convertFrom0to1 (parameter.getValueForText (text));
        EXPECT_NEAR (read, shown, 0.05f + 1.0e-5f * std::abs (shown))
            << reference.getParameterID() << " shown as '" << text << "'";
    }
}
