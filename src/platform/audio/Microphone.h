#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class CaptureSource;

/// What the user says: mono samples at audio::SampleRate, taken from the default capture device, or from a sound file
/// that stands in for it.
///
/// The file is named by the environment variable ZORVIX_MICROPHONE, which wins over the device: it plays in real time
/// and over again, so that a test hears it for as long as it runs. Without either, or while the device refuses, the
/// microphone gives nothing and says why once. Main thread.
class Microphone {
public:
    Microphone();
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    /// A file in place of the device, whatever the environment says. Throws std::runtime_error for a file that is
    /// not a 16-bit or float .wav.
    explicit Microphone(const std::filesystem::path& file);

    /// Appends the samples that came since the last call.
    void Read(std::vector<float>& samples);

    /// Whether anything can come.
    bool IsOpen() const;

private:
    std::unique_ptr<CaptureSource> _source;
};

/// A whole .wav file, mixed down to mono and brought to audio::SampleRate. Throws std::runtime_error when the file is
/// missing or in another format.
std::vector<float> ReadWavMono(const std::filesystem::path& file);

}  // namespace platform
