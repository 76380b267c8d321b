/*
 * Gives mono samples on demand from one of two sources behind a common interface: SDL's capture
 * queue, or a .wav file that is read whole, mixed down and resampled before the first Read. The
 * constructor picks the source and the public methods only pass calls on to it. Both sources
 * append to the caller's vector and leave what it already holds.
 */
#include "platform/audio/Microphone.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Console.h"

namespace platform {

/// Where the samples come from.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    virtual void Read(std::vector<float>& samples) = 0;
    virtual bool IsOpen() const = 0;
};

namespace {

// Copies the bytes out, because a chunk can put a number at an address that does not suit T's
// alignment. The assertion is needed since no bytes are swapped.
template <class T>
T ReadLittle(const char* bytes) {
    static_assert(std::endian::native == std::endian::little);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Plays a file over and over by the wall clock.
class FileCapture final : public CaptureSource {
public:
    explicit FileCapture(std::vector<float> samples) : _samples(std::move(samples)) {}

    void Read(std::vector<float>& samples) override {
        if (_samples.empty()) return;
        const auto now = std::chrono::steady_clock::now();
        const auto due = std::chrono::duration<double>(now - _start).count() * audio::SampleRate;
        // A long hold-up of the main thread gives no burst longer than a quarter of a second.
        const auto target = static_cast<std::int64_t>(due);
        // With nothing given yet and a second gone by, target is 48,000 and `_given` jumps to
        // 36,000: the last 12,000 samples are handed out and those before them are skipped.
        if (target - _given > audio::SampleRate / 4) _given = target - audio::SampleRate / 4;
        for (; _given < target; ++_given) {
            // `_given` keeps counting across repeats, and the remainder finds the place in the
            // file.
            samples.push_back(_samples[static_cast<std::size_t>(_given) % _samples.size()]);
        }
    }

    bool IsOpen() const override { return !_samples.empty(); }

private:
    std::vector<float> _samples;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    std::int64_t _given = 0;
};

/// SDL's default capture device, queued: it is drained on the main thread and no callback runs.
class DeviceCapture final : public CaptureSource {
public:
    DeviceCapture() : _hasDriver((RouteAlsaMessages(), SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {
        const SDL_AudioSpec format{
            .freq = audio::SampleRate, .format = AUDIO_F32SYS, .channels = 1, .samples = audio::BlockFrames};
        // As the format names no callback, SDL queues the recording until `Read` fetches it.
        // Allowing no changes makes SDL convert to this format whatever the hardware gives.
        if (_hasDriver) _device = SDL_OpenAudioDevice(nullptr, 1, &format, nullptr, 0);
        if (_device == 0) {
            console::Warning(fmt::format("No microphone ({}); nothing is said", SDL_GetError()));
            return;
        }
        SDL_PauseAudioDevice(_device, 0);
    }

    ~DeviceCapture() override {
        if (_device != 0) SDL_CloseAudioDevice(_device);
        if (_hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Read(std::vector<float>& samples) override {
        if (_device == 0) return;
        float block[audio::BlockFrames];
        while (const Uint32 bytes = SDL_DequeueAudio(_device, block, sizeof block)) {
            samples.insert(samples.end(), block, block + bytes / sizeof(float));
        }
    }

    bool IsOpen() const override { return _device != 0; }

private:
    const bool _hasDriver;
    SDL_AudioDeviceID _device = 0;
};

std::unique_ptr<CaptureSource> OpenFile(const std::filesystem::path& file) {
    return std::make_unique<FileCapture>(ReadWavMono(file));
}

}  // namespace

std::vector<float> ReadWavMono(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto fail = [&](std::string_view why) {
        return std::runtime_error(fmt::format("The sound file {} {}", file.string(), why));
    };
    // The iterators read past the stream's own state, so `!in` tells of a failed open. A file that
    // opens but is empty goes on to the next check.
    if (!in && bytes.empty()) throw fail("cannot be read");
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw fail("is not a .wav file");
    }

    // The zeros stand until a "fmt " chunk is read, so a file without one fails the format check
    // below.
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::string_view data;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id(bytes.data() + at, 4);
        const auto size = ReadLittle<std::uint32_t>(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop's condition keeps `body` within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - body) throw fail("is cut short");
        if (id == "fmt " && size >= 16) {
            format = ReadLittle<std::uint16_t>(bytes.data() + body);
            channels = ReadLittle<std::uint16_t>(bytes.data() + body + 2);
            rate = static_cast<int>(ReadLittle<std::uint32_t>(bytes.data() + body + 4));
            bits = ReadLittle<std::uint16_t>(bytes.data() + body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && size >= 26) format = ReadLittle<std::uint16_t>(bytes.data() + body + 24);
        } else if (id == "data") {
            data = std::string_view(bytes.data() + body, size);
        }
        // Chunks begin at even offsets: a body of 5 bytes is followed by one padding byte that its
        // size does not count.
        at = body + size + (size & 1);
    }
    const bool isPcm16 = format == 1 && bits == 16, isFloat = format == 3 && bits == 32;
    if (!(isPcm16 || isFloat) || channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
        throw fail("must be 16-bit or float PCM");
    }

    // 16-bit stereo has 4 bytes to a frame, so 10 bytes of data make 2 frames and the odd 2 bytes
    // are dropped.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    const std::size_t frames = data.size() / frameBytes;
    std::vector<float> mono(frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const char* at = data.data() + frame * frameBytes + channel * (bits / 8);
            // Dividing by 32768 takes -32768 to -1 and 16384 to 0.5.
            sum += isFloat ? ReadLittle<float>(at) : static_cast<float>(ReadLittle<std::int16_t>(at)) / 32768.0F;
        }
        mono[frame] = sum / static_cast<float>(channels);
    }
    if (rate == audio::SampleRate || mono.empty()) return mono;

    const double step = static_cast<double>(rate) / audio::SampleRate;
    // At 24,000 Hz the step is 0.5, so 100 frames become 200 samples, and sample 3 lies at 1.5,
    // halfway between frames 1 and 2. A very short clip at a high rate can come out empty.
    std::vector<float> resampled(static_cast<std::size_t>(static_cast<double>(frames) / step));
    for (std::size_t i = 0; i < resampled.size(); ++i) {
        const double position = static_cast<double>(i) * step;
        const auto before = static_cast<std::size_t>(position);
        // The last samples can lie beyond the last frame, as 99.5 does in 100 frames; they repeat
        // that frame instead of reading past the end.
        const std::size_t after = std::min(before + 1, frames - 1);
        const auto weight = static_cast<float>(position - static_cast<double>(before));
        resampled[i] = mono[before] + (mono[after] - mono[before]) * weight;
    }
    return resampled;
}

Microphone::Microphone() {
    const char* file = std::getenv("ZORVIX_MICROPHONE");
    if (file && *file) {
        try {
            _source = OpenFile(file);
            return;
        } catch (const std::exception& failure) {
            console::Warning(fmt::format("{}; nothing is said", failure.what()));
            // A named file that fails does not fall back to the device. The empty capture keeps
            // `_source` from being null, and `IsOpen` then returns false.
            _source = std::make_unique<FileCapture>(std::vector<float>{});
            return;
        }
    }
    _source = std::make_unique<DeviceCapture>();
}

Microphone::Microphone(const std::filesystem::path& file) : _source(OpenFile(file)) {}

Microphone::~Microphone() = default;

void Microphone::Read(std::vector<float>& samples) {
    _source->Read(samples);
}

bool Microphone::IsOpen() const {
    return _source->IsOpen();
}

}  // namespace platform
