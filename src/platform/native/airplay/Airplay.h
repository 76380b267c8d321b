#pragma once

// The AirPlay mirroring receiver's C boundary. The receiver is Debian's uxplay, run headless as a child process: it
// hands the mirrored picture on as RTP H.264 to a loopback port, which an SDP text describes to the player, and the
// mirrored sound as RTP L16 to a port of our own, from which `fill_audio_buffer` takes it.
//
// The listener gets one UTF-8 JSON object per event, not NUL-terminated and valid only during the call, on a thread
// of the library's: {"Action": "Connected", "URL": SDP text} when a sender starts mirroring, {"Action": "Destroyed"}
// when it ends or the receiver dies. No exception leaves an entry or a callback.

#include <cstdint>

extern "C" {

using AirplayJsonCallback = std::int32_t (*)(const char* message, std::int32_t length);

/// Starts the receiver announcing `name`, replacing one that runs. 0 = it runs and announces itself; -1 = uxplay
/// cannot be started; -2 = it ended at once, as it does when no mDNS responder (avahi-daemon) is on the bus.
/// `callback` is unused and may be null.
std::int32_t airplay_start_server(const char* name, void* callback, AirplayJsonCallback listener);
/// Ends the receiver; a mirroring under way ends with "Destroyed".
std::int32_t airplay_stop_server();
/// The player has opened the stream.
std::int32_t raop_rtp_mirror_set_client_streaming_ready();
/// Audio thread. Fills `length` interleaved stereo floats at 48 kHz with the mirrored sound, silence where there is
/// none yet.
void fill_audio_buffer(float* buffer, std::int32_t length);
}
