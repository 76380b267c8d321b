#pragma once

namespace platform {

class SoundQueue;

/// An ALSA sound device, seen by this process only, whose "hardware" is a SoundQueue. libmpv has no way to hand its
/// samples over, but it can play into this; and as it keeps time by the device, whoever empties the queue is the clock.
class PcmDevice {
public:
    /// What mpv's option "audio-device" calls it.
    static constexpr const char* MpvName = "alsa/zorvix";

    /// There is one at a time, and it outlives whoever opens it.
    explicit PcmDevice(SoundQueue& queue);
    ~PcmDevice();
    PcmDevice(const PcmDevice&) = delete;
    PcmDevice& operator=(const PcmDevice&) = delete;

    /// Makes sure that ALSA knows the device; it forgets whenever one of its configuration files changes.
    static void Declare();
};

}  // namespace platform
