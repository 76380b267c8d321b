/*
 * Turns each frame into a loudness and a run of quiet frames into the end of speech.
 */
#include "rooms/voice/VoiceActivity.h"

#include <cmath>

namespace RidizuZO {

float VoiceActivity::Level(std::span<const float> frame) {
    // Counts as silence, and keeps the division below from being by zero.
    if (frame.empty()) return 0;
    double sum = 0;
    for (const float sample : frame) sum += double{sample} * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(frame.size())));
}

bool VoiceActivity::Feed(std::span<const float> frame) {
    if (Level(frame) >= Threshold) {
        _quietFrames = 0;
        return true;
    }
    return FeedSilence();
}

bool VoiceActivity::FeedSilence() {
    // After a loud frame, 14 quiet ones still count as speech and the 15th ends it. The count
    // stops there, so long silence cannot overflow it.
    if (_quietFrames < HoldFrames) ++_quietFrames;
    return IsActive();
}

}  // namespace RidizuZO
