#pragma once

#include <atomic>
#include <span>
#include <string>

#include "platform/system/Folders.h"

/// Takes the screen and the sound that another device mirrors to us. No device is connected. Any thread.
namespace RidizuZO::AirPlayReceiver {

/// The description of the mirror stream, which is the address of its record.
inline std::string SdpFile() {
    return platform::folders::Private() / "airplay" / "airplay_video.sdp";
}

/// Whether the player listens for the stream, so that a sender may begin.
inline std::atomic<bool> IsStreamingReady = false;
inline void SetStreamingReady() {
    IsStreamingReady = true;
}

/// Audio thread. Writes the session's interleaved stereo over silence, which without a session stays.
inline void AirPlayFillAudioBuffer(std::span<float> /*samples*/) {}

}  // namespace RidizuZO::AirPlayReceiver
