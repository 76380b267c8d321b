#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

namespace platform::airplay {

/// The mirrored sound: RTP packets of 16-bit big-endian stereo at 48 kHz (L16), taken on a loopback port of its own,
/// kept for at most half a second and handed to the audio thread as floats. Open and Close on one thread; Fill on
/// any, at any time.
class MirrorAudio {
public:
    ~MirrorAudio() { Close(); }

    /// Binds a free loopback port and starts reading it. False when no socket can be had.
    bool Open();
    void Close();
    std::uint16_t Port() const { return _port; }

    /// Fills the buffer with what has come, and the rest with silence.
    void Fill(std::span<float> samples);
    /// Forgets what has come, at the start of a mirroring.
    void Clear();

private:
    void Read();
    void Take(std::span<const std::uint8_t> packet);

    int _socket = -1;
    std::uint16_t _port = 0;
    std::thread _reader;
    std::atomic<bool> _isClosing = false;
    std::mutex _lock;
    std::deque<float> _samples;  // Guarded by _lock.
};

}  // namespace platform::airplay
