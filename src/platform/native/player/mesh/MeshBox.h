#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/native/player/mesh/ProjectionMesh.h"

namespace platform::spherical {

/// The file is cut short, contradicts itself or asks for too much.
struct Damaged : std::runtime_error {
    Damaged() : std::runtime_error("damaged projection mesh") {}
};

/// The most that a mesh projection may hold, packed or unpacked. Real ones have some tens of kilobytes.
inline constexpr std::size_t MaxProjectionBytes = 8 << 20;

/// Reads big-endian numbers of any width, and throws Damaged at the end of the bytes.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::uint64_t Read(int bits);
    void SkipToByte() { _position = (_position + 7) / 8 * 8; }

    /// From a byte boundary.
    std::span<const std::uint8_t> Take(std::size_t count);
    std::size_t BytesLeft() const { return _bytes.size() - (_position + 7) / 8; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;  // In bits.
};

constexpr std::uint32_t FourCc(const char (&name)[5]) {
    return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3];
}

/// The one or two meshes in the contents of an `mshp` box, from its version on. Throws Damaged.
std::vector<MeshData> DecodeProjection(std::span<const std::uint8_t> contents);

}  // namespace platform::spherical
