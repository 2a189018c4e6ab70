// Plug-in state chunk and the A/B compare.
#include "PluginProcessor.h"

void KQ_Plugin_Template::setInitialBrowserState()
{
    using namespace ProductConstants::Ids;
    auto state = apvts.state;
    state.setProperty (patchSelectFactoryA, -1, nullptr);
    state.setProperty (patchSelectFactoryB, -1, nullptr);
    state.setProperty (patchSelectUserA, -1, nullptr);
    state.setProperty (patchSelectUserB, -1, nullptr);
    state.setProperty (factoryOrUserA, 0, nullptr);
    state.setProperty (factoryOrUserB, 0, nullptr);
    state.setProperty (changeAB, 0, nullptr);
    state.setProperty (patchNameFactoryA, "Default", nullptr);
    state.setProperty (patchNameUserA, "Default", nullptr);
    state.setProperty (patchNameFactoryB, "Default", nullptr);
    state.setProperty (patchNameUserB, "Default", nullptr);
    state.setProperty (patchEditA, 0, nullptr);
    state.setProperty (patchEditB, 0, nullptr);
}

void KQ_Plugin_Template::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState() flushes pending parameter values into the tree first.
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void KQ_Plugin_Template::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
    {
        if (xml->hasTagName (apvts.state.getType()))
        {
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
            stateRestored = true;
        }
    }

    pushAllParameters();
    parametersDirty = false;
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
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
        {
            const auto& id = withId->getParameterID();
            const double value =
                abSnapshot.hasAttribute (id) ? abSnapshot.getDoubleAttribute (id) : (double) withId->getValue();
            withId->setValueNotifyingHost ((float) value);
        }
    }

    abSnapshot = current;
    abSnapshot.setTagName ("AB");
}
