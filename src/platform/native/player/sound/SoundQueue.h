#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

#include "platform/native/player/PlayerTypes.h"

namespace platform {

/// The decoded samples on their way from mpv to the app. Stereo waits to be pulled; anything wider is ambisonic, and is
/// pushed as first-order sound with a head-locked pair.
class SoundQueue {
public:
    explicit SoundQueue(const PlayerCallbacks& callbacks) : _callbacks(callbacks) {}

    // The app's side. Any thread.
    void SetFormat(int pullFrames, int sampleRate);
    void SetSampleRate(int sampleRate) { _sampleRate = sampleRate; }
    void SetGain(int gain) { _gain = gain; }
    int SampleRate() const { return _sampleRate; }
    int Pull(std::span<float> stereo);

    // The device's side: mpv's threads, one at a time.
    void Open(int channels);
    void Close();
    void Write(std::span<const float> samples);
    void SetRunning(bool isRunning);

    /// Stops, forgets what is waiting, and counts from 0 again. `Drop` also tells the app.
    void Rewind();
    void Drop();

    struct Progress {
        std::int64_t frames = 0;  ///< Taken since `Rewind`.
        bool hasRunDry = false;   ///< The app has asked for more than there was since the last write.
    };
    Progress Taken() const;

    /// How many frames pass before one that is written now is heard.
    std::int64_t DelayFrames() const;

private:
    bool IsSpatial() const { return _channels > 2; }
    float Amplify(float sample) const;
    void Consume(std::size_t frames);
    void PushUntil(const std::stop_token& stop);
    bool PushBlock();

    const PlayerCallbacks& _callbacks;
    std::atomic<int> _pullFrames = 512;
    std::atomic<int> _sampleRate = 48000;
    std::atomic<int> _gain = 0;
    std::atomic<int> _channels = 0;  // 0 while closed. Written under _lock.

    mutable std::mutex _lock;  // Guards the next five.
    std::deque<float> _samples;
    std::int64_t _position = 0;
    int _rewinds = 0;
    bool _isRunning = false;
    bool _isStarved = false;

    std::jthread _pusher;
};

}  // namespace platform
