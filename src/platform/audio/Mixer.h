#pragma once

#include <atomic>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

/// Everything that the app plays is interleaved stereo at one rate; the output converts where a device needs another.
namespace audio {
inline constexpr int SampleRate = 48000;
inline constexpr int Channels = 2;
inline constexpr int BlockFrames = 512;  ///< What the output asks for at a time.
inline constexpr int MaxLevel = 15;
}  // namespace audio

/// Something that sounds.
class Voice {
public:
    virtual ~Voice() = default;

    /// Audio thread. Writes the next stereo frames over silence. Must not block, nor call the mixer.
    virtual void Render(std::span<float> samples) = 0;
};

/// Sums the voices at the app's own output level, which is not the desktop's volume. Any thread.
class Mixer {
public:
    /// Never destroyed, since the output may still be pulling while the process ends.
    static Mixer& Shared();

    /// Adding a voice twice adds it once. When `Remove` returns, the voice is not being rendered.
    void Add(Voice& voice);
    void Remove(Voice& voice);

    /// From 0, which is silence, to audio::MaxLevel, which leaves the samples as they are. Others are clamped.
    void SetLevel(int level);
    int Level() const { return _level; }

    /// Replaces `samples` with the next frames. For the output, or for a test that has none.
    void Mix(std::span<float> samples);

private:
    friend class AudioTap;

    void ApplyLevel(std::span<float> samples);

    std::atomic<int> _level = audio::MaxLevel;
    std::mutex _lock;  // Guards everything below, and is held for the whole of a mix.
    std::vector<Voice*> _voices;
    std::vector<std::vector<float>*> _taps;
    std::vector<float> _voiceSamples;
    float _gain = 1;
};

/// Records what the mixer puts out for as long as it lives. Any thread.
class AudioTap {
public:
    AudioTap();
    ~AudioTap();
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    /// The stereo samples since the last call.
    std::vector<float> Take();

    /// The seconds of sound that `Take` would return.
    double Seconds() const;

private:
    std::vector<float> _samples;  // Guarded by the mixer's lock.
};

}  // namespace platform
