#pragma once

#include <cstdint>
#include <span>
#include <string>

/// Takes the screen and the sound that another device mirrors to us, through the receiver library (Airplay.h). Its
/// messages arrive on the library's thread, and their steps run on the main thread; a "Connected" opens the mirror
/// stream in the player and a "Destroyed" goes home. No state of its own says whether it runs.
namespace RidizuZO::AirPlayReceiver {

/// Main thread. 0 = announced under `name`; -2 = AirPlay is unavailable here (no mDNS responder); else -1.
int StartServer(const std::string& name);
int StopServer();

/// The description of the mirror stream, which is the address of its record.
std::string SdpFile();

/// The player has opened the stream.
int SetStreamingReady();

/// Audio thread. Writes the mirrored interleaved stereo over the buffer, silence where none has come.
void AirPlayFillAudioBuffer(std::span<float> samples);

/// The library's listener. Any thread; never throws. -1 for an empty message.
std::int32_t Listener(const char* message, std::int32_t length) noexcept;

}  // namespace RidizuZO::AirPlayReceiver
