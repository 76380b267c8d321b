/*
 * Takes triangles from memory to the GPU and draws them. Mesh keeps the data on the CPU with a
 * stale flag: SetData checks, stores and measures it, and OnGpu uploads it when next asked.
 * GpuMesh owns a vertex array and two buffers, which are made by the first upload and refilled by
 * later ones.
 */
#include "platform/render/Mesh.h"

#include <stdexcept>

#include <epoxy/gl.h>

#include "platform/core/Redraw.h"

namespace platform {
namespace {

/// OpenGL takes an offset into a buffer as a pointer.
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

void GpuMesh::UploadBytes(std::span<const std::byte> vertices, size_t stride, std::initializer_list<int> attributes,
                          std::span<const uint32_t> indices) {
    // Contents that are replaced once may well be replaced again, so uploads after the first give
    // the dynamic hint.
    const GLenum usage = _vertexArray ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (!_vertexArray) {
        _vertexArray = GlObject(GlObject::Kind::VertexArray);
        _vertices = GlObject(GlObject::Kind::Buffer);
        _indices = GlObject(GlObject::Kind::Buffer);
    }
    // Bound first, since it records the index buffer and the attribute layout that are set below.
    glBindVertexArray(_vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), usage);
    _indexCount = uint32_t(indices.size());

    GLuint location = 0;
    size_t offset = 0;
    for (int floats : attributes) {
        // With {3, 3, 2, 4} the offsets are 0, 12, 24 and 32 bytes, in a stride of 48.
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, floats, GL_FLOAT, GL_FALSE, GLsizei(stride), BufferOffset(offset));
        offset += floats * sizeof(float);
    }
    // The index buffer is not unbound, because the vertex array must keep it for glDrawElements.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    redraw::Request();
}

void GpuMesh::Draw(IndexRange range) const {
    // This also keeps the subtraction below from wrapping round. With 36 indices, a first of 30
    // and the default count, 6 are drawn.
    if (range.first >= _indexCount) return;
    glBindVertexArray(_vertexArray.Name());
    glDrawElements(GL_TRIANGLES, GLsizei(std::min(range.count, _indexCount - range.first)), GL_UNSIGNED_INT,
                   BufferOffset(range.first * sizeof(uint32_t)));
}

void Mesh::SetData(MeshData data) {
    // Checked before anything changes, so that a throw from here leaves the old contents whole.
    if (std::ranges::any_of(data.indices, [&](uint32_t index) { return index >= data.vertices.size(); })) {
        throw std::invalid_argument("A triangle names a vertex that the mesh lacks");
    }
    _data = std::move(data);
    _gpuIsStale = true;
    redraw::Request();

    // Starting from a real vertex keeps the origin out of the box of a mesh that lies far from it.
    _bounds.min = _bounds.max = _data.vertices.empty() ? Vector3() : _data.vertices.front().position;
    for (const Vertex& vertex : _data.vertices) {
        _bounds = {glm::min(_bounds.min, vertex.position), glm::max(_bounds.max, vertex.position)};
    }
}

const GpuMesh& Mesh::OnGpu() const {
    if (std::exchange(_gpuIsStale, false)) _gpu.Upload(_data.vertices, {3, 3, 2, 4}, _data.indices);
    return _gpu;
}

}  // namespace platform
