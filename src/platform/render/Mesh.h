#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/render/GlObject.h"

namespace platform {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    /// Linear light: see `Color::Linear`.
    Vector4 color{1};
};

/// Triangles, clockwise when seen from the front. Plain data, which any thread may build.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 Center() const { return (min + max) / 2.0f; }
    Vector3 Size() const { return max - min; }
};

/// A run of a mesh's indices; by default all of them.
struct IndexRange {
    uint32_t first = 0;
    uint32_t count = UINT32_MAX;
};

/// Triangles on the GPU, with vertices of any layout. Main thread only.
class GpuMesh {
public:
    /// Replaces the contents. `V` is nothing but floats; `attributes` says how many of them, in turn, go to the
    /// shader's locations 0, 1, 2 and so on. The layout stays the same from call to call.
    template <class V>
    void Upload(const std::vector<V>& vertices, std::initializer_list<int> attributes,
                std::span<const uint32_t> indices) {
        UploadBytes(std::as_bytes(std::span(vertices)), sizeof(V), attributes, indices);
    }

    /// With whatever program and state are set: see `DrawContext::Draw`.
    void Draw(IndexRange range) const;

private:
    void UploadBytes(std::span<const std::byte> vertices, size_t stride, std::initializer_list<int> attributes,
                     std::span<const uint32_t> indices);

    GlObject _vertexArray;
    GlObject _vertices;
    GlObject _indices;
    uint32_t _indexCount = 0;
};

/// A shape that renderers share. Making one needs no OpenGL: it goes to the GPU when it is next drawn.
class Mesh {
public:
    /// Throws std::invalid_argument when an index names no vertex.
    explicit Mesh(MeshData data = {}) { SetData(std::move(data)); }
    static std::shared_ptr<Mesh> Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

    const MeshData& Data() const { return _data; }
    void SetData(MeshData data);
    const Bounds& GetBounds() const { return _bounds; }

    /// Main thread only.
    const GpuMesh& OnGpu() const;

private:
    MeshData _data;
    Bounds _bounds;
    mutable GpuMesh _gpu;
    mutable bool _gpuIsStale = true;
};

}  // namespace platform
