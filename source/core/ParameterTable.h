#pragma once

#include "ParameterCache.h"
#include "ParameterLayout.h"
#include "ParameterText.h"

#include <array>
#include <string_view>

// Every host parameter, declared once: what the host sees (id, range, texts, default) and how a
// value reaches the engines (the cache field it is stored in, its scale to engine units, and the
// settings it makes dirty). The layout, the ID list, the listener, the full push and the engine
// hand-over all read this table.
namespace ParameterTable
{
enum class Kind
{
    choice,
    real,
    flag
};

// What a change makes dirty. Each bit is one request or side effect of the hand-over.
namespace Dirty
{
enum : unsigned
{
    none = 0,
    compressor = 1u << 0,     // compressor engine settings
    preamp = 1u << 1,         // preamp type, drive and mix
    msMode = 1u << 2,         // mid/side detector form
    oversampling = 1u << 3,   // working rate
    lookahead = 1u << 4,      // lookahead delay (when the time changed) and the latency
    flavour = 1u << 5,        // the flavour convolution's choice
    inputGain = 1u << 6,      // input gain target (value in dB)
    outputGain = 1u << 7,     // output gain target (value in dB)
    thresholdCurve = 1u << 8, // the editor's curve displays
    ratioCurve = 1u << 9,
    kneeCurve = 1u << 10,
    linkedWhenMono = 1u << 11 // Stereo Link reads on for a mono main bus
};
} // namespace Dirty

// Where the engine value lives in the cache: exactly one of the three members is set.
struct Cache_Slot
{
    std::atomic<int> ParameterCache::*integer = nullptr;
    std::atomic<double> ParameterCache::*real = nullptr;
    std::atomic<bool> ParameterCache::*flag = nullptr;
    double scale = 1.0; // engine value = parameter value x scale (real slots)
};

struct Row
{
    const char* id; // also the display name
    Kind kind;

    // Host-facing declaration
    const juce::StringArray& (*choices)() = nullptr; // choice
    float start = 0.0f, end = 1.0f, interval = 0.0f, skew = 1.0f;
    float defaultValue = 0.0f; // in parameter units; a flag's default is 0 or 1
    const FloatTextPair* realText = nullptr;
    const BoolTextPair* flagText = nullptr;

    // Engine hand-over
    Cache_Slot slot;
    unsigned dirties = Dirty::none;
};

constexpr Cache_Slot in (std::atomic<int> ParameterCache::*field) { return {field, nullptr, nullptr, 1.0}; }
constexpr Cache_Slot in (std::atomic<double> ParameterCache::*field, double scale = 1.0)
{
    return {nullptr, field, nullptr, scale};
}
constexpr Cache_Slot in (std::atomic<bool> ParameterCache::*field) { return {nullptr, nullptr, field, 1.0}; }

constexpr Row choice (const char* id, const juce::StringArray& (*items)(), Cache_Slot slot, unsigned dirties)
{
    return {id, Kind::choice, items, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr, nullptr, slot, dirties};
}

constexpr Row real (const char* id,
                    float start,
                    float end,
                    float interval,
                    float skew,
                    float defaultValue,
                    const FloatTextPair& text,
                    Cache_Slot slot,
                    unsigned dirties)
{
    return {id, Kind::real, nullptr, start, end, interval, skew, defaultValue, &text, nullptr, slot, dirties};
}

constexpr Row flag (const char* id, bool defaultValue, const BoolTextPair& text, Cache_Slot slot, unsigned dirties)
{
    return {id, Kind::flag, nullptr, 0.0f, 1.0f, 0.0f, 1.0f, defaultValue ? 1.0f : 0.0f, nullptr, &text, slot, dirties};
}

namespace Id = ParamIds;
using Cache = ParameterCache;

// All tree parameters in layout (and state) order.
// clang-format off
inline constexpr std::array<Row, ParamIds::numTreeParameters> rows{
    //      id                  choices / range: start, end, interval, skew, default, text    cache field                            dirties
    choice (Id::compMode,       ParamChoices::compModes,                                      in (&Cache::compMode),                 Dirty::compressor),
    choice (Id::preampSpice,    ParamChoices::preampSpices,                                   in (&Cache::preampSpice),              Dirty::preamp),
    real   (Id::preampMix,      0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off,         in (&Cache::preampMix, 0.01),          Dirty::preamp),
    choice (Id::analogFlavor,   ParamChoices::analogFlavors,                                  in (&Cache::analogFlavor),             Dirty::flavour),
    choice (Id::glueMagic,      ParamChoices::glueMagics,                                     in (&Cache::glueMagic),                Dirty::compressor),
    real   (Id::glueMix,        0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off,         in (&Cache::glueMix),                  Dirty::compressor),
    real   (Id::input,          -30.0f, 30.0f, 0.1f, 1.0f, 0.0f, Text::Decibel,               in (&Cache::inputDb),                  Dirty::inputGain),
    real   (Id::threshold,      -60.0f, 2.0f, 0.01f, 1.0f, 0.0f, Text::Decibel,               in (&Cache::threshold),                Dirty::compressor | Dirty::thresholdCurve),
    real   (Id::ratio,          1.0f, 20.0f, 0.01f, 0.52f, 4.0f, Text::RatioText,             in (&Cache::ratio),                    Dirty::compressor | Dirty::ratioCurve),
    real   (Id::attack,         0.1f, 250.0f, 0.01f, 0.43f, 10.0f, Text::Time,                in (&Cache::attack),                   Dirty::compressor),
    flag   (Id::autoAttack,     false, Text::AutoManual,                                      in (&Cache::autoAttack),               Dirty::compressor),
    real   (Id::release,        1.0f, 500.0f, 0.01f, 0.38f, 30.0f, Text::Time,                in (&Cache::release),                  Dirty::compressor),
    flag   (Id::autoRelease,    false, Text::AutoManual,                                      in (&Cache::autoRelease),              Dirty::compressor),
    real   (Id::punch,          0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off,         in (&Cache::punch),                    Dirty::compressor),
    real   (Id::groove,         0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off,         in (&Cache::groove),                   Dirty::compressor),
    real   (Id::imager,         0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Percent2_w_Off,         in (&Cache::imager),                   Dirty::compressor),
    real   (Id::output,         -30.0f, 30.0f, 0.1f, 1.0f, 0.0f, Text::Decibel,               in (&Cache::outputDb),                 Dirty::outputGain),
    real   (Id::lookaheadTime,  0.0f, 20.0f, 1.0f, 1.0f, 0.0f, Text::Lookahead,               in (&Cache::lookaheadSeconds, 0.001),  Dirty::lookahead),
    real   (Id::knee,           0.0f, 100.0f, 0.1f, 1.0f, 25.0f, Text::Knee,                  in (&Cache::knee),                     Dirty::compressor | Dirty::kneeCurve),
    real   (Id::peakRms,        0.0f, 100.0f, 0.1f, 1.0f, 0.0f, Text::Peak_RMS,               in (&Cache::peakRms),                  Dirty::compressor),
    real   (Id::range,          -60.0f, -1.0f, 0.1f, 1.0f, -60.0f, Text::Decibel,             in (&Cache::range),                    Dirty::compressor),
    real   (Id::noise,          0.0f, 100.0f, 0.01f, 1.0f, 0.0f, Text::Percent2_w_Off,        in (&Cache::noise),                    Dirty::none),
    flag   (Id::extSideChain,   false, Text::OnOff1,                                          in (&Cache::extSideChain),             Dirty::compressor),
    real   (Id::scFilter,       19.0f, 800.0f, 1.0f, 1.0f, 19.0f, Text::SideChain,            in (&Cache::scFilter),                 Dirty::compressor),
    flag   (Id::scListen,       false, Text::OnOff1,                                          in (&Cache::scListen),                 Dirty::compressor),
    flag   (Id::autoGain,       false, Text::AutoManual,                                      in (&Cache::autoGain),                 Dirty::compressor),
    flag   (Id::feedBack,       false, Text::FeedBackForward,                                 in (&Cache::feedBack),                 Dirty::compressor),
    flag   (Id::msMode,         false, Text::MsStereo,                                        in (&Cache::msMode),                   Dirty::msMode | Dirty::compressor),
    flag   (Id::stereoLink,     true, Text::StereoLinkText,                                   in (&Cache::stereoLink),               Dirty::compressor | Dirty::linkedWhenMono),
    flag   (Id::overSampling,   false, Text::OnOff1,                                          in (&Cache::overSampling),             Dirty::oversampling),
    real   (Id::masterMix,      0.0f, 100.0f, 0.1f, 1.0f, 100.0f, Text::WetDry,               in (&Cache::masterMix, 0.01),          Dirty::none),
    flag   (Id::bypass,         false, Text::OnOff1,                                          in (&Cache::bypass),                   Dirty::compressor),
};
// clang-format on

constexpr bool everyRowFilled()
{
    for (const auto& row : rows)
        if (row.id == nullptr)
            return false;
    return true;
}
static_assert (everyRowFilled(), "ParamIds::numTreeParameters must equal the number of rows");

// Position of an ID in the table, or -1.
constexpr int indexOf (std::string_view id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string_view (rows[i].id) == id)
            return (int) i;
    return -1;
}
} // namespace ParameterTable
