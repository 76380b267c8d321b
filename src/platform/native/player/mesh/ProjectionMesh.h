#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::spherical {

/// A point of the screen, in left-handed space with -z forward. `u` and `v` run over one eye's picture, from its
/// right and from its bottom.
struct MeshVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float u = 0;
    float v = 0;

    bool operator==(const MeshVertex&) const = default;
};

/// One eye's screen.
struct MeshData {
    enum IndexType : std::uint32_t {
        Triangles,  ///< Every three neighbours are a triangle. The reader gives this one, each as a, a, b, c, c.
        Strip,
        Fan,
    };

    std::uint32_t indexType = Triangles;
    std::vector<MeshVertex> ptList;
};

/// The projection mesh that a video carries in its spherical-video metadata.
struct MeshInfo {
    enum StereoType : std::uint32_t { Mono, TopBottom, LeftRight };

    std::uint32_t strereo3d_type = Mono;
    std::vector<MeshData> vList;  ///< One for both eyes, or the left's and the right's.
};

/// Reads the mesh of an MP4 or Matroska file at any address that FFmpeg opens. Absent when it has none, or a damaged
/// or oversized one. Recent answers are kept. Any thread; blocks.
std::optional<MeshInfo> GetGoogleVRMeshInfo(const std::string& url);

/// The same for a whole file in memory.
std::optional<MeshInfo> ReadProjectionMesh(std::span<const std::uint8_t> file);

}  // namespace platform::spherical
