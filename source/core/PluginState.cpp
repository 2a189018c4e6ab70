// Plug-in state chunk and the A/B compare.
#include "ParameterText.h"
#include "PluginProcessor.h"
#include "SafeTextReading.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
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

// Checks, before parsing, a chunk's text (already valid UTF-8) against the parts of the
// framework's XML reader that cannot survive hostile text, following the reader's own steps so
// that both see the same structure. Refused:
// - nesting deeper than our chunks ever need: the reader recurses once per level, so a chunk
//   nested thousands deep would exhaust the stack;
// - any "<?" but a leading declaration: a processing instruction inside an element followed by
//   text sends the reader into an endless loop;
// - any "<!" (document type, comment, CDATA; our chunks carry none): entities from a document
//   type are expanded recursively and without limit, so a self-referencing one exhausts the stack;
// - a malformed character or entity reference, which makes the reader skip quotes and so read a
//   structure different from the one checked here;
// - anything the reader itself rejects or reads through a locale-dependent path.
class ChunkTextCheck
{
public:
    explicit ChunkTextCheck (const std::string& textToCheck)
        : text (textToCheck.c_str())
        , length (textToCheck.size())
    {
    }

    bool isSafe()
    {
        for (size_t k = 0; k + 1 < length; ++k)
            if (text[k] == '<' && (text[k + 1] == '!' || (text[k + 1] == '?' && k > 0)))
                return false;

        if (startsWith ("<?"))
        {
            while (pos < length && !startsWith ("?>"))
                ++pos;
            if (pos == length)
                return false;
            pos += 2;
        }

        skipSpace();
        return peek() == '<' && element (1);
    }

private:
    static constexpr int maxDepth = 32;

    const char* text;
    size_t length;
    size_t pos = 0;

    char peek() const { return pos < length ? text[pos] : '\0'; }

    bool startsWith (const char* s) const
    {
        const auto n = std::strlen (s);
        return length - pos >= n && std::memcmp (text + pos, s, n) == 0;
    }

    void skipSpace()
    {
        while (peek() == ' ' || (peek() >= 9 && peek() <= 13))
            ++pos;
    }

    // The reader's name characters; beyond ASCII it asks the locale, so those are refused.
    static bool isNameChar (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ':' || c == '.';
    }

    // Steps over a name; false when there is none or it runs into a character beyond ASCII.
    bool name()
    {
        const auto start = pos;
        while (isNameChar (peek()))
            ++pos;
        return pos > start && (unsigned char) peek() < 0x80;
    }

    // At '&': one of the five named entities or a character reference to a valid code point.
    bool reference()
    {
        ++pos;
        for (const char* named : {"amp;", "quot;", "apos;", "lt;", "gt;"})
            if (startsWith (named))
            {
                pos += std::strlen (named);
                return true;
            }

        if (peek() != '#')
            return false;
        ++pos;
        const bool hex = peek() == 'x' || peek() == 'X';
        pos += hex ? 1 : 0;

        uint32_t code = 0;
        int digits = 0;
        for (; peek() != ';'; ++pos)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) peek());
            if (digit < 0 || (!hex && digit > 9) || ++digits > 8)
                return false;
            code = code * (hex ? 16u : 10u) + (uint32_t) digit;
        }
        ++pos;
        return digits > 0 && code >= 1 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    // Text up to the next '<' or `end`; false at the end of the text or at a malformed reference.
    bool characters (char end)
    {
        while (peek() != end && peek() != '<')
        {
            if (peek() == '\0')
                return false;
            if (peek() != '&')
                ++pos;
            else if (!reference())
                return false;
        }
        return true;
    }

    // At '<': the element's name, its attributes and, unless it closes itself, its content.
    bool element (int depth)
    {
        if (depth > maxDepth)
            return false;
        ++pos;
        skipSpace();
        if (!name())
            return false;

        for (;;)
        {
            skipSpace();
            if (startsWith ("/>"))
            {
                pos += 2;
                return true;
            }
            if (peek() == '>')
            {
                ++pos;
                return content (depth);
            }
            if (!name())
                return false;
            skipSpace();
            if (peek() != '=')
                return false;
            ++pos;
            skipSpace();

            // The reader ends the element, childless, at an unquoted value; its parent reads on.
            const char quote = peek();
            if (quote != '"' && quote != '\'')
                return true;
            ++pos;
            // A '<' inside the value is plain text to the reader.
            while (peek() != quote)
                if (peek() == '<')
                    ++pos;
                else if (!characters (quote))
                    return false;
            ++pos;
        }
    }

    // Text and child elements up to the closing tag.
    bool content (int depth)
    {
        for (;;)
        {
            if (!characters ('<') || peek() != '<')
                return false;

            if (startsWith ("</"))
            {
                // The reader closes the element at the next '>'; without one, it stays put and
                // every open element closes there.
                const auto* close = std::memchr (text + pos, '>', length - pos);
                if (close != nullptr)
                    pos = (size_t) (static_cast<const char*> (close) - text) + 1;
                return true;
            }

            if (!element (depth + 1))
                return false;
        }
    }
};

// The chunk's text as valid UTF-8: up to its stored length and its first zero byte, with every
// malformed sequence replaced by U+FFFD. The framework's reader would decode stray bytes as
// markup (a lone 0xBC reads as '<') or step over the end of the text on a cut sequence.
std::string cleanUtf8 (const char* text, size_t maxLength)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    std::string clean;
    clean.reserve (maxLength);
    for (size_t k = 0; k < maxLength && bytes[k] != 0;)
    {
        const auto lead = bytes[k];
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
            high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }

        bool valid = lead < 0x80 || (extra > 0 && maxLength - k > extra && bytes[k + 1] >= low && bytes[k + 1] <= high);
        for (size_t m = 2; valid && m <= extra; ++m)
            valid = (bytes[k + m] & 0xc0) == 0x80;

        if (valid)
        {
            clean.append (text + k, extra + 1);
            k += extra + 1;
        }
        else
        {
            clean.append ("\xef\xbf\xbd");
            ++k;
        }
    }
    return clean;
}

// The chunk's XML, or nullptr when the chunk is not one of ours in its outer form. The framework's
// binary form: a magic number, the text's length, the text and a zero byte.
std::unique_ptr<juce::XmlElement> readChunkXml (const void* data, int sizeInBytes)
{
    constexpr uint32_t magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic || storedLength <= 0)
        return {};

    const auto text = cleanUtf8 (bytes + 8, (size_t) juce::jmin (storedLength, sizeInBytes - 8));
    if (!ChunkTextCheck (text).isSafe())
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
}

// A restored value must be a finite number that a float parameter can hold; anything else is
// removed so that the parameter takes its default ("nan" would otherwise pass every clamp). The
// framework matches parameters to children of any tag by their "id", and a child may repeat an
// attribute (the last one counts), so every "value" of every child is checked.
void dropUnusableValues (juce::XmlElement& xml)
{
    for (auto* child : xml.getChildIterator())
    {
        bool usable = true;
        for (int i = 0; i < child->getNumAttributes(); ++i)
        {
            if (child->getAttributeName (i) != "value")
                continue;
            const auto text = child->getAttributeValue (i);
            double v = 0.0;
            usable = usable && Text::parseNumber (text, v) && !SafeText::hasOverlongExponent (text) &&
                     std::abs (v) <= (double) std::numeric_limits<float>::max();
        }

        if (!usable)
            while (child->hasAttribute ("value"))
                child->removeAttribute ("value");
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
    const juce::ScopedLock lock (stateLock);
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void KQ_Plugin_Template::setStateInformation (const void* data, int sizeInBytes)
{
    using namespace ProductConstants::Ids;

    const juce::ScopedLock lock (stateLock);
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

    const bool bActive = SafeText::flag (state[changeAB]);
    const bool userA = SafeText::flag (state[factoryOrUserA]);
    const bool userB = SafeText::flag (state[factoryOrUserB]);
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
