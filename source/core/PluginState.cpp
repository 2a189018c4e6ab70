// Plug-in state chunk and the A/B compare.
#include "ParameterText.h"
#include "PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
// The browser state properties with the values a fresh instance starts from, in their
// fixed order.
const std::array<std::pair<juce::Identifier, juce::var>, 13>& initialBrowserState()
{
    using namespace ProductConstants::Ids;
    static const std::array<std::pair<juce::Identifier, juce::var>, 13> initial{{
        {patchSelectFactoryA, -1},
        {patchSelectFactoryB, -1},
        {patchSelectUserA, -1},
        {patchSelectUserB, -1},
        {factoryOrUserA, 0},
        {factoryOrUserB, 0},
        {changeAB, 0},
        {patchNameFactoryA, "Default"},
        {patchNameUserA, "Default"},
        {patchNameFactoryB, "Default"},
        {patchNameUserB, "Default"},
        {patchEditA, 0},
        {patchEditB, 0},
    }};
    return initial;
}

// Our chunks nest two levels deep. The framework's XML reader recurses once per level, so a
// hostile chunk nested thousands deep would exhaust the stack; such chunks are refused before
// parsing. The scan over-counts rather than under-counts: anything it cannot place opens a level.
bool xmlNestsTooDeep (const char* text, size_t length)
{
    constexpr int maxDepth = 32;
    int depth = 0;

    auto skipPast = [&] (size_t from, const char* terminator)
    {
        const auto n = std::strlen (terminator);
        for (size_t i = from; i + n <= length; ++i)
            if (std::memcmp (text + i, terminator, n) == 0)
                return i + n;
        return length;
    };

    for (size_t i = 0; i < length;)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto rest = length - i;
        if (rest >= 4 && std::memcmp (text + i, "<!--", 4) == 0)
            i = skipPast (i + 4, "-->");
        else if (rest >= 9 && std::memcmp (text + i, "<![CDATA[", 9) == 0)
            i = skipPast (i + 9, "]]>");
        else if (rest >= 2 && (text[i + 1] == '?' || text[i + 1] == '!'))
            i = skipPast (i + 2, ">");
        else if (rest >= 2 && text[i + 1] == '/')
        {
            depth = juce::jmax (0, depth - 1);
            i = skipPast (i + 2, ">");
        }
        else
        {
            // An opening tag: find its end, stepping over quoted attribute values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            const bool selfClosing = j < length && j > i + 1 && text[j - 1] == '/';
            if (!selfClosing && ++depth > maxDepth)
                return true;
            i = j + 1;
        }
    }
    return false;
}

// The chunk's XML, or nullptr when the chunk is not one of ours in its outer form.
std::unique_ptr<juce::XmlElement> readChunkXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength > 0 && xmlNestsTooDeep (bytes + 8, (size_t) juce::jmin (storedLength, sizeInBytes - 8)))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

// A restored value must be a finite number that a float parameter can hold; anything else is
// removed so that the parameter takes its default ("nan" would otherwise pass every clamp).
void dropUnusableValues (juce::XmlElement& xml)
{
    for (auto* param : xml.getChildWithTagNameIterator ("PARAM"))
    {
        if (!param->hasAttribute ("value"))
            continue;

        double v = 0.0;
        if (!Text::parseNumber (param->getStringAttribute ("value"), v) ||
            std::abs (v) > (double) std::numeric_limits<float>::max())
            param->removeAttribute ("value");
    }
}
} // namespace

void KQ_Plugin_Template::setInitialBrowserState()
{
    auto state = apvts.state;
    for (const auto& [id, value] : initialBrowserState())
        state.setProperty (id, value, nullptr);
}

void KQ_Plugin_Template::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState() flushes the parameter values into the tree first, so a save right after
    // automation (or with no message loop running) never carries stale values.
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void KQ_Plugin_Template::setStateInformation (const void* data, int sizeInBytes)
{
    using namespace ProductConstants::Ids;

    bool restored = false;
    if (auto xml = readChunkXml (data, sizeInBytes))
    {
        if (xml->getTagName() == apvts.state.getType().toString())
        {
            dropUnusableValues (*xml);
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
            restored = true;
        }
    }

    pushAllParameters();
    parametersDirty = false;

    auto state = apvts.state;

    // A chunk without some browser properties gets their initial values, so that a missing row
    // reads as "none" (-1) rather than as row 0.
    for (const auto& [id, value] : initialBrowserState())
        if (!state.hasProperty (id))
            state.setProperty (id, value, nullptr);

    const bool bActive = state[changeAB];
    const bool userA = state[factoryOrUserA];
    const bool userB = state[factoryOrUserB];
    const auto nameFactoryB = state[patchNameFactoryB].toString();
    // A row stored as empty text would read as row 0; it means "none".
    auto rowText = [&state] (const juce::Identifier& id) -> juce::var
    {
        const auto text = state[id].toString();
        return text.isEmpty() ? juce::var (-1) : juce::var (text);
    };
    const auto rowFactoryB = rowText (patchSelectFactoryB);
    const auto nameUserB = state[patchNameUserB].toString();
    const auto rowUserB = rowText (patchSelectUserB);

    // The active slot becomes slot A; slot B starts over as "Default" of the same kind.
    auto set = [&state] (const juce::Identifier& id, const juce::var& value)
    { state.setProperty (id, value, nullptr); };

    if (!bActive && !userA)
    {
        set (patchNameFactoryB, "Default");
        set (patchSelectFactoryB, -1);
        set (patchSelectUserA, -1);
        set (patchSelectUserB, -1);
        set (factoryOrUserB, false);
    }
    else if (!bActive)
    {
        set (patchNameUserB, "Default");
        set (patchSelectFactoryA, -1);
        set (patchSelectFactoryB, -1);
        set (patchSelectUserB, -1);
        set (factoryOrUserB, true);
        restoredUserPatchA = true;
    }
    else if (!userB)
    {
        set (patchNameFactoryA, nameFactoryB);
        set (patchNameFactoryB, "Default");
        set (patchSelectFactoryA, rowFactoryB);
        set (patchSelectFactoryB, -1);
        set (patchSelectUserA, -1);
        set (patchSelectUserB, -1);
        set (factoryOrUserA, false);
        set (changeAB, 0);
    }
    else
    {
        set (patchNameUserA, nameUserB);
        set (patchNameUserB, "Default");
        set (patchSelectUserA, rowUserB);
        set (patchSelectFactoryA, -1);
        set (patchSelectFactoryB, -1);
        set (patchSelectUserB, -1);
        set (factoryOrUserA, true);
        restoredUserPatchB = true;
        set (changeAB, 0);
    }
    set (patchEditA, false);
    set (patchEditB, false);

    // Raised last, so the preset browser never re-reads a half-normalised set.
    if (restored)
        stateRestored = true;
}

void KQ_Plugin_Template::storeParameters (juce::XmlElement& snapshot)
{
    snapshot.removeAllAttributes();
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            snapshot.setAttribute (withId->getParameterID(), (double) withId->getValue());
}

void KQ_Plugin_Template::swapAB()
{
    juce::XmlElement current ("Temp");
    storeParameters (current);

    for (auto* parameter : getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        // The host meter keeps its place in the snapshot, but only the block routine writes it.
        if (withId == nullptr || withId == hostGainReductionParameter)
            continue;

        const auto& id = withId->getParameterID();
        double value = abSnapshot.hasAttribute (id) ? abSnapshot.getDoubleAttribute (id) : (double) withId->getValue();
        if (!std::isfinite (value))
            value = (double) withId->getValue();

        withId->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, value));
    }

    abSnapshot = current;
    abSnapshot.setTagName ("AB");
}
