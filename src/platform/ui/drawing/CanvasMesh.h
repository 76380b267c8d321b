#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class Texture;

/// Each has a small shader of its own, which a software rasteriser runs much faster than one that does all three.
enum class Brush { Box, Glyph, Picture };

/// As assets/shaders/CanvasCommon.glsl reads it.
struct CanvasVertex {
    Vector3 position;
    Vector2 uv;  ///< For a box: from its centre, in its own units.
    Vector4 color;
    Vector4 box;  ///< Half its width and height, its radius and its border.
    Vector4 borderColor;
    Vector4 clipDistances;  ///< Inwards from the left, bottom, right and top edge of its masks.
    Vector4 mask;           ///< The position from the rounded mask's centre, and half of that mask's size.
    Vector2 maskRadiusAndBlur;
};

/// The triangles of a canvas, in as few batches as their order allows: a piece joins an earlier batch of its kind
/// unless something that lies between would then wrongly cover it.
class CanvasMesh {
public:
    struct Batch {
        Brush brush;
        std::shared_ptr<Texture> texture;
        std::vector<std::uint32_t> indices;
        std::vector<Rect> covered;
    };

    void Clear();

    /// Adds a polygon, as a fan around its first corner, to the open piece.
    void AddFan(std::span<const CanvasVertex> corners);
    /// Puts all that was added since the last call into one batch.
    void ClosePiece(Brush brush, const std::shared_ptr<Texture>& texture);

    const std::vector<Batch>& Batches() const { return _batches; }

    /// The batches follow each other in the mesh's indices.
    void UploadTo(GpuMesh& mesh) const;
    /// Whether the two draw the same triangles, with the same brushes and textures, in the same order.
    bool DrawsAsSame(const CanvasMesh& other) const;

private:
    Rect OpenPieceBounds() const;

    std::vector<CanvasVertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<std::uint32_t> _openIndices;
};

}  // namespace platform
