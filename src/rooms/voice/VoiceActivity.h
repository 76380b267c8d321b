#pragma once

#include <span>

namespace RidizuZO {

/// Tells speech from silence, frame by frame: a frame louder than the threshold starts or keeps speech, which ends
/// after a hold of quiet frames, so that the pauses between words do not make a speaker flicker. One thread.
class VoiceActivity {
public:
    static constexpr float Threshold = 0.01F;  ///< Root mean square, about -40 dB below full scale.
    static constexpr int HoldFrames = 15;      ///< 300 ms of 20 ms frames.

    /// Whether the speaker is speaking after this frame.
    bool Feed(std::span<const float> frame);
    /// Counts one frame without sound, as when none arrived.
    bool FeedSilence();
    bool IsActive() const { return _quietFrames < HoldFrames; }
    void Reset() { _quietFrames = HoldFrames; }

    static float Level(std::span<const float> frame);

private:
    int _quietFrames = HoldFrames;
};

}  // namespace RidizuZO
