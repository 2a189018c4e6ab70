#pragma once

#include <memory>
#include <utility>

// The left and right channels of a detector model. A linked or mono signal runs on `left`;
// `right` serves the right side of an unlinked stereo signal.
template <typename Channel>
class Detector_Pair
{
public:
    template <typename... Args>
    explicit Detector_Pair (Args&&... channelArguments)
        : left (std::make_unique<Channel> (channelArguments...))
        , right (std::make_unique<Channel> (std::forward<Args> (channelArguments)...))
    {
    }

    using Channel_Type = Channel;

    std::unique_ptr<Channel> left, right;

protected:
    // Prepares both channels for a new rate.
    void prepareChannels (double sampleRate)
    {
        left->prepare (sampleRate);
        right->prepare (sampleRate);
    }
};
