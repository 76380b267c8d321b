#pragma once

#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace platform {

/// A sound in memory. Sources share it as `std::shared_ptr<const AudioClip>`.
struct AudioClip {
    std::string name;
    std::vector<float> samples;  ///< Interleaved, from -1 to 1.
    int channels = 1;            ///< 1 or 2.
    int sampleRate = audio::SampleRate;

    std::size_t Frames() const { return samples.size() / channels; }
};

}  // namespace platform
