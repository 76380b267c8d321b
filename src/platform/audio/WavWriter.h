#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace platform {

/// Writes the mix as a 16-bit stereo .wav file, which is whole after every `Append`: the process may end at any time.
class WavWriter {
public:
    /// Throws std::runtime_error when the file cannot be written.
    explicit WavWriter(const std::filesystem::path& file);

    /// False when the disk, or the format's 4 GB, is full.
    [[nodiscard]] bool Append(std::span<const float> samples);

private:
    bool WriteHeader();

    std::ofstream _file;
    std::uint32_t _dataBytes = 0;
};

}  // namespace platform
