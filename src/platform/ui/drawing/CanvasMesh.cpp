/*
 * Gathers canvas polygons into pieces and sorts the pieces into batches by brush and texture.
 * AddFan fills the open piece and ClosePiece hands its indices to a batch, while the vertices of
 * all pieces stay in one shared array. A piece must be closed before the mesh is uploaded or
 * compared, as only batches are looked at for indices.
 */
#include "platform/ui/drawing/CanvasMesh.h"

#include <cstring>
#include <limits>

namespace platform {
namespace {

/// How far something that stands off the canvas can seem to shift, for each unit that it stands off.
constexpr float Parallax = 1;

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons, so pieces that merely touch at an edge do not block each other's
    // batching.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void CanvasMesh::Clear() {
    _vertices.clear();
    _batches.clear();
    _openIndices.clear();
}

void CanvasMesh::AddFan(std::span<const CanvasVertex> corners) {
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        // Four corners added at vertex 10 give the triangles 10, 11, 12 and 10, 12, 13.
        _openIndices.insert(_openIndices.end(), {first, first + i - 1, first + i});
    }
}

void CanvasMesh::ClosePiece(Brush brush, const std::shared_ptr<Texture>& texture) {
    if (_openIndices.empty()) return;
    const Rect bounds = OpenPieceBounds();
    Batch* home = nullptr;
    // Searches from the last batch drawn back to the first. Joining an earlier batch draws the
    // piece before all later ones, so the search stops at a batch that it overlaps. A matching
    // batch is taken before that test, because its indices are appended and still draw on top.
    for (auto batch = _batches.rbegin(); batch != _batches.rend(); ++batch) {
        if (batch->brush == brush && batch->texture == texture) {
            home = &*batch;
            break;
        }
        if (std::ranges::any_of(batch->covered, [&](const Rect& other) { return Overlap(bounds, other); })) break;
    }
    if (!home) home = &_batches.emplace_back(Batch{brush, texture});
    home->indices.insert(home->indices.end(), _openIndices.begin(), _openIndices.end());
    home->covered.push_back(bounds);
    _openIndices.clear();
}

void CanvasMesh::UploadTo(GpuMesh& mesh) const {
    std::vector<std::uint32_t> indices;
    for (const Batch& batch : _batches) indices.insert(indices.end(), batch.indices.begin(), batch.indices.end());
    // The numbers are the float counts of CanvasVertex's fields, in their order, and must change
    // with them.
    mesh.Upload(_vertices, {3, 2, 4, 4, 4, 4, 4, 2}, indices);
}

bool CanvasMesh::DrawsAsSame(const CanvasMesh& other) const {
    // Bit for bit, as they would be uploaded.
    if (_vertices.size() != other._vertices.size() || _batches.size() != other._batches.size()) return false;
    if (!_vertices.empty() &&
        std::memcmp(_vertices.data(), other._vertices.data(), _vertices.size() * sizeof(CanvasVertex)) != 0)
        return false;
    return std::ranges::equal(_batches, other._batches, [](const Batch& a, const Batch& b) {
        return a.brush == b.brush && a.texture == b.texture && a.indices == b.indices;
    });
}

Rect CanvasMesh::OpenPieceBounds() const {
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high = -low;
    // The first open index is the first corner of the piece's first fan, and every vertex from
    // there on belongs to the piece.
    for (const CanvasVertex& vertex : std::span(_vertices).subspan(_openIndices.front())) {
        // A vertex at z 0.1 widens the bounds by 0.1 on each side, as it seems to shift when seen
        // at an angle.
        const float shift = std::abs(vertex.position.z) * Parallax;
        low = glm::min(low, Vector2(vertex.position) - shift);
        high = glm::max(high, Vector2(vertex.position) + shift);
    }
    return Rect::Between(low, high);
}

}  // namespace platform
