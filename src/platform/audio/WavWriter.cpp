/*
 * Turns float samples into 16-bit PCM behind a fixed 44-byte header. Each append writes its
 * samples at the end of the file first and then rewrites the header with the new sizes. An
 * interruption between the two thus leaves a header that still describes the earlier sound.
 */
#include "platform/audio/WavWriter.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/audio/Mixer.h"

namespace platform {
namespace {

using Tag = std::array<char, 4>;

// Goes to disk as raw memory, so the order and width of the fields are the format itself. The
// assertion below rules out padding and big-endian machines.
struct WavHeader {
    Tag riff{'R', 'I', 'F', 'F'};
    std::uint32_t riffBytes = 0;
    Tag wave{'W', 'A', 'V', 'E'};
    Tag format{'f', 'm', 't', ' '};
    std::uint32_t formatBytes = 16;
    std::uint16_t linearPcm = 1;
    std::uint16_t channels = audio::Channels;
    std::uint32_t sampleRate = audio::SampleRate;
    std::uint32_t bytesPerSecond = audio::SampleRate * audio::Channels * sizeof(std::int16_t);
    std::uint16_t bytesPerFrame = audio::Channels * sizeof(std::int16_t);
    std::uint16_t bitsPerSample = 16;
    Tag data{'d', 'a', 't', 'a'};
    std::uint32_t dataBytes = 0;
};
static_assert(sizeof(WavHeader) == 44 && std::endian::native == std::endian::little);

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file) : _file(file, std::ios::binary) {
    if (!WriteHeader()) throw std::runtime_error("Cannot write the sound file " + file.string());
}

bool WavWriter::Append(std::span<const float> samples) {
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    // Checked before anything is written, so a refused append leaves the file as it was.
    if (sizeof(WavHeader) + _dataBytes + bytes > std::numeric_limits<std::uint32_t>::max()) return false;

    // WriteHeader leaves the position just after the header, where writing would overwrite the
    // first samples.
    _file.seekp(0, std::ios::end);
    for (const float sample : samples) {
        // Full scale is 32767 both ways: 0.5 gives 16383.5, which rounds to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(sample * std::numeric_limits<std::int16_t>::max()));
        _file.write(reinterpret_cast<const char*>(&value), sizeof value);
    }
    _dataBytes += bytes;
    return WriteHeader();
}

bool WavWriter::WriteHeader() {
    // The RIFF size leaves out its own field and the tag before it: 1920 bytes of samples give
    // 1956.
    constexpr std::uint32_t BytesAfterRiffSize = sizeof(WavHeader) - 8;
    const WavHeader header{.riffBytes = BytesAfterRiffSize + _dataBytes, .dataBytes = _dataBytes};
    return _file.seekp(0).write(reinterpret_cast<const char*>(&header), sizeof header).flush().good();
}

}  // namespace platform
