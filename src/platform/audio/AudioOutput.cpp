/*
 * Drives playback: whichever sink is open calls Mixer::Mix for block after block, either from
 * SDL's audio callback or from a thread that sleeps between blocks. The target string picks the
 * sink, and a default device that cannot be opened gives way to a paced sink without a file.
 * Update polls for a lost device, swaps the sink and only then raises the event.
 */
#include "platform/audio/AudioOutput.h"

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Console.h"

namespace platform {

/// Where the mix goes.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual bool IsLost() const { return false; }
};

namespace {

/// Pulls by the wall clock, into a file or into nothing.
class PacedSink final : public AudioSink {
public:
    explicit PacedSink(std::optional<WavWriter> file = std::nullopt)
        : _file(std::move(file)), _thread([this](const std::stop_token& stop) { Run(stop); }) {}

private:
    void Run(const std::stop_token& stop) {
        using namespace std::chrono;
        // Multiplying before dividing keeps the precision: 1,000,000,000 * 512 / 48,000 gives
        // 10,666,666 ns.
        constexpr nanoseconds BlockTime = nanoseconds(1s) * audio::BlockFrames / audio::SampleRate;
        // Making up for a longer hold-up in one burst would only run the voices dry.
        constexpr auto LongestCatchUp = 4 * BlockTime;

        std::array<float, audio::BlockFrames * audio::Channels> block{};
        for (auto due = steady_clock::now(); !stop.stop_requested();) {
            Mixer::Shared().Mix(block);
            if (_file && !_file->Append(block)) {
                console::Warning("The sound file takes no more; playing on in silence");
                _file.reset();
            }
            // Each due time follows from the last one and not from now, so oversleeping does not
            // add up. After a hold-up of a second it is set to about 43 ms ago, and some four
            // blocks follow without a pause.
            due = std::max(due + BlockTime, steady_clock::now() - LongestCatchUp);
            std::this_thread::sleep_until(due);
        }
    }

    std::optional<WavWriter> _file;
    // Declared last, so that the thread starts once `_file` exists, and is stopped and joined
    // before `_file` goes.
    std::jthread _thread;
};

class DeviceSink final : public AudioSink {
public:
    DeviceSink() : _hasDriver((RouteAlsaMessages(), SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {
        const SDL_AudioSpec format{.freq = audio::SampleRate,
                                   .format = AUDIO_F32SYS,
                                   .channels = audio::Channels,
                                   .samples = audio::BlockFrames,
                                   .callback = Fill};
        if (_hasDriver) _device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
        // SDL opens a device paused; `Fill` is not called before this.
        if (_device != 0) SDL_PauseAudioDevice(_device, 0);
    }

    ~DeviceSink() override {
        if (_device != 0) SDL_CloseAudioDevice(_device);
        if (_hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsLost() const override { return _device == 0 || SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_STOPPED; }

private:
    static void Fill(void* /*user*/, Uint8* bytes, int count) {
        // SDL counts in bytes: 512 stereo frames come as 4096 bytes, which are 1024 floats.
        console::Guard([&] { Mixer::Shared().Mix({reinterpret_cast<float*>(bytes), count / sizeof(float)}); });
    }

    const bool _hasDriver;
    SDL_AudioDeviceID _device = 0;
};

std::unique_ptr<AudioSink> OpenDefaultDevice() {
    auto device = std::make_unique<DeviceSink>();
    if (!device->IsLost()) return device;
    console::Warning(fmt::format("No sound device ({}); playing in silence", SDL_GetError()));
    return std::make_unique<PacedSink>();
}

std::unique_ptr<AudioSink> Open(const std::string& target) {
    if (target == "default") return OpenDefaultDevice();
    if (target == "null") return std::make_unique<PacedSink>();
    if (target.ends_with(".wav")) return std::make_unique<PacedSink>(WavWriter(target));
    throw std::runtime_error(fmt::format("The sound output must be default, null or a .wav file, not {}", target));
}

}  // namespace

AudioOutput::AudioOutput(const std::string& target) : _sink(Open(target)) {}

AudioOutput::~AudioOutput() = default;

void AudioOutput::Update() {
    if (!_sink->IsLost()) return;
    // The old sink goes first, so that two sinks never pull the mixer at once and run the voices
    // too fast.
    _sink.reset();
    _sink = OpenDefaultDevice();
    OnConfigurationChanged.Raise(true);
}

}  // namespace platform
