/*
 * Buffers interleaved float samples on their way to the app and counts the frames that leave.
 * Stereo leaves when the app calls Pull; with more channels, a thread started by Open sends 16-bit
 * blocks through the audioUpdate callback. Open and Close announce themselves through the same
 * callback, with no lock held. Nothing leaves until SetRunning(true), and Rewind, which Close goes
 * through, switches that off again.
 */
#include "platform/native/player/sound/SoundQueue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/core/Console.h"
#include "platform/native/player/sound/Ambisonics.h"

namespace platform {
namespace {

using enum ZorvixPlayerAudioEvent;

constexpr int FieldChannels = 4;
constexpr int PushChannels = FieldChannels + 2;
constexpr std::size_t PushFrames = 128;

}  // namespace

void SoundQueue::SetFormat(int pullFrames, int sampleRate) {
    _pullFrames = pullFrames;
    _sampleRate = sampleRate;
}

int SoundQueue::Pull(std::span<float> stereo) {
    const std::scoped_lock lock(_lock);
    if (!_isRunning || _channels != 2) return 0;
    const std::size_t frames = std::min(stereo.size(), _samples.size()) / 2;
    for (std::size_t i = 0; i < frames * 2; ++i) stereo[i] = Amplify(_samples[i]);
    Consume(frames);
    // A request for 512 frames with 300 queued returns 300 and marks the queue dry; the rest of
    // the caller's buffer is left as it was.
    _isStarved = frames < stereo.size() / 2;
    return static_cast<int>(frames);
}

void SoundQueue::Open(int channels) {
    Close();
    {
        const std::scoped_lock lock(_lock);
        _channels = channels;
    }
    const AudioHookData format{
        .samplesCount = _pullFrames, .channelCount = IsSpatial() ? PushChannels : 2, .frequency = _sampleRate};
    _callbacks.audioUpdate(IsSpatial() ? SPATIAL_HOOK_INIT : AUDIO_HOOK_INIT, format);
    if (IsSpatial()) _pusher = std::jthread([this](const std::stop_token& stop) { PushUntil(stop); });
}

void SoundQueue::Close() {
    if (_channels == 0) return;
    // Chosen while _channels still holds the old count, since 0 would read as stereo.
    const auto event = IsSpatial() ? SPATIAL_HOOK_QUIT : AUDIO_HOOK_QUIT;
    // Assigning an empty jthread requests a stop and joins. That must come before _channels is 0,
    // by which PushBlock would divide, and without _lock, which the thread may need to finish.
    _pusher = {};
    Rewind();
    {
        const std::scoped_lock lock(_lock);
        _channels = 0;
    }
    _callbacks.audioUpdate(event, {});
}

void SoundQueue::Write(std::span<const float> samples) {
    const std::scoped_lock lock(_lock);
    _samples.insert(_samples.end(), samples.begin(), samples.end());
    _isStarved = false;
}

void SoundQueue::SetRunning(bool isRunning) {
    const std::scoped_lock lock(_lock);
    _isRunning = isRunning;
}

void SoundQueue::Rewind() {
    const std::scoped_lock lock(_lock);
    _samples.clear();
    _position = 0;
    ++_rewinds;
    _isRunning = _isStarved = false;
}

void SoundQueue::Drop() {
    Rewind();
    if (_channels == 2) _callbacks.audioUpdate(AUDIO_HOOK_RESET, {});
}

SoundQueue::Progress SoundQueue::Taken() const {
    const std::scoped_lock lock(_lock);
    return {.frames = _position, .hasRunDry = _isStarved};
}

std::int64_t SoundQueue::DelayFrames() const {
    // Spatial latency is in milliseconds: 20 at 48000 Hz adds 960 frames. Stereo adds one pull, so
    // 1024 queued floats and a pull of 512 give 512 + 512 = 1024.
    const std::int64_t beyondQueue =
        IsSpatial() ? std::llround(_callbacks.spatialLatency() / 1000 * _sampleRate) : _pullFrames.load();
    const std::scoped_lock lock(_lock);
    return _samples.empty() ? 0 : std::ssize(_samples) / _channels + beyondQueue;
}

float SoundQueue::Amplify(float sample) const {
    if (_gain <= 0) return sample;
    constexpr float Knee = 0.75F;  // Above it the level bends towards 1.
    // A gain of 50 doubles the level: 0.5 becomes 1.0, which the curve brings to 0.75 + 0.25 *
    // tanh(1), about 0.94. At the knee the curve has the slope of the straight part, so they join
    // smoothly.
    const float level = std::abs(sample) * (1 + static_cast<float>(_gain) / 50);
    return std::copysign(level <= Knee ? level : Knee + (1 - Knee) * std::tanh((level - Knee) / (1 - Knee)), sample);
}

void SoundQueue::Consume(std::size_t frames) {
    _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(frames) * _channels);
    _position += static_cast<std::int64_t>(frames);
}

void SoundQueue::PushUntil(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        bool wasTaken = false;
        console::Guard([&] { wasTaken = PushBlock(); });
        if (!wasTaken) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

bool SoundQueue::PushBlock() {
    std::unique_lock lock(_lock);
    if (!_isRunning) return false;
    const std::size_t channels = _channels;
    const std::size_t frames = std::min(PushFrames, _samples.size() / channels);
    _isStarved = frames == 0;
    if (_isStarved) return false;

    std::array<std::int16_t, PushFrames * PushChannels> block{};
    const bool hasPair = HasHeadLockedPair(_channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const auto copy = [&](std::size_t from, std::size_t to) {
            const float sample = std::clamp(Amplify(_samples[frame * channels + from]), -1.0F, 1.0F);
            block[frame * PushChannels + to] = static_cast<std::int16_t>(sample * 32767);
        };
        for (std::size_t i = 0; i < std::min<std::size_t>(FieldChannels, channels); ++i) copy(i, i);
        // With 11 channels and a pair, 0 to 3 and then 9 and 10 are kept. Slots that get nothing
        // stay 0.
        for (std::size_t i = 0; hasPair && i < 2; ++i) copy(channels - 2 + i, FieldChannels + i);
    }

    // The callback runs unlocked, so a Rewind may empty the queue meanwhile. The count then
    // differs, and consuming would remove newer samples and spoil the new position. A refused
    // block stays queued and is tried again.
    const int rewinds = _rewinds;
    lock.unlock();
    const auto samples = std::span(block).first(frames * PushChannels);
    const AudioHookData data{samples, static_cast<int>(samples.size()), PushChannels, _sampleRate};
    if (!_callbacks.audioUpdate(SPATIAL_HOOK_PLAY, data)) return false;
    lock.lock();
    if (_rewinds == rewinds) Consume(frames);
    return true;
}

}  // namespace platform
