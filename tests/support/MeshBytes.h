#pragma once

#include <array>
#include <bit>
#include <initializer_list>
#include <numeric>
#include <vector>

#include <zlib.h>

#include "support/MediaBytes.h"

/// Projection meshes as cameras write them.
namespace test {

struct MeshList {
    int kind = 0;  ///< 0 triangles, 1 a strip, 2 a fan.
    std::vector<int> indices;
};

/// A "mesh" box. A vertex is x, y, z, u and v.
inline std::string MeshBox(const std::vector<std::array<float, 5>>& vertices, const std::vector<MeshList>& lists) {
    const auto pack = [](const std::vector<int>& deltas, std::size_t count) {
        const int width = std::bit_width(2 * count - 1);
        std::string bytes((deltas.size() * width + 7) / 8, '\0');
        for (std::size_t bit = 0; bit < deltas.size() * width; ++bit) {
            const int delta = deltas[bit / width];
            const int code = delta < 0 ? -2 * delta - 1 : 2 * delta;
            bytes[bit / 8] |= static_cast<char>((code >> (width - 1 - bit % width) & 1) << (7 - bit % 8));
        }
        return bytes;
    };

    std::string box = BigEndian(5 * vertices.size(), 4);
    for (const auto& vertex : vertices) {
        for (const float coordinate : vertex) box += BigEndian(std::bit_cast<std::uint32_t>(coordinate), 4);
    }
    std::vector<int> deltas{0, 1, 2, 3, 4};
    deltas.resize(5 * vertices.size(), 5);
    box += BigEndian(vertices.size(), 4) + pack(deltas, 5 * vertices.size()) + BigEndian(lists.size(), 4);
    for (auto [kind, indices] : lists) {
        std::adjacent_difference(indices.begin(), indices.end(), indices.begin());
        box += BigEndian(kind, 2) + BigEndian(indices.size(), 4) + pack(indices, vertices.size());
    }
    return Box("mesh", box);
}

/// The contents of an "mshp" box.
inline std::string MeshProjection(const std::string& boxes, bool deflates = false) {
    std::string checked = "raw " + boxes;
    if (deflates) {
        uLongf size = compressBound(boxes.size());
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(boxes.data()),
                 boxes.size());
        checked = "dfl8" + packed.substr(2, size - 6);  // Without zlib's header and checksum.
    }
    return BigEndian(0, 4) + BigEndian(crc32_z(0, reinterpret_cast<const Bytef*>(checked.data()), checked.size()), 4) +
           checked;
}

/// Adds boxes at the end of a box of an MP4 file that FFmpeg wrote, with one H.264 track and its index at the end.
/// `path` leads to that box from the top, and every box on the way grows.
inline std::string WithBoxes(std::string mp4, std::initializer_list<const char*> path, const std::string& added) {
    std::size_t at = mp4.rfind("moov");
    std::size_t end = 0;
    for (const char* type : path) {
        at = mp4.find(type, at);
        std::uint32_t size = 0;
        for (const unsigned char byte : mp4.substr(at - 4, 4)) size = size << 8 | byte;
        mp4.replace(at - 4, 4, BigEndian(size + added.size(), 4));
        end = at - 4 + size;
    }
    return mp4.insert(end, added);
}

/// Adds boxes to the description of the video's samples, where the stereo mode and the projection go.
inline std::string WithVideoBoxes(std::string mp4, const std::string& added) {
    return WithBoxes(std::move(mp4), {"moov", "trak", "mdia", "minf", "stbl", "stsd", "avc1"}, added);
}

/// Puts a projection into such a file.
inline std::string WithProjection(std::string mp4, const std::string& projection, int stereoMode) {
    return WithVideoBoxes(
        std::move(mp4), Box("st3d", BigEndian(stereoMode, 5)) +
                            Box("sv3d", Box("svhd", BigEndian(0, 5)) +
                                            Box("proj", Box("prhd", std::string(16, '\0')) + Box("mshp", projection))));
}

}  // namespace test
