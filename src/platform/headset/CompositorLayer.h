#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/DrawContext.h"

namespace platform {

/// The sRGB images of one compositor layer. Draw into the stage that `Acquire` names, then `Release` it: the
/// compositor shows the last one released. This base keeps plain textures, which the engine composites itself.
class LayerSwapchain {
public:
    explicit LayerSwapchain(std::vector<std::shared_ptr<Texture>> stages) : _stages(std::move(stages)) {}
    virtual ~LayerSwapchain() = default;

    const std::vector<std::shared_ptr<Texture>>& Stages() const { return _stages; }

    virtual int Acquire() { return (_latest + 1) % int(_stages.size()); }
    virtual void Release(int stage) {
        _latest = stage;
        _stages.at(stage)->InvalidateMipmaps();
    }

    virtual bool BelongsToRuntime() const { return false; }

    /// Negative until a stage was released.
    int Latest() const { return _latest; }

private:
    std::vector<std::shared_ptr<Texture>> _stages;
    int _latest = -1;
};

/// A picture that the compositor draws itself, at the display's resolution, below or above the eyes' pictures.
struct CompositorLayer {
    enum class Shape {
        Quad,      ///< `size` is its width and height.
        Cylinder,  ///< `size` is the length of its arc, its height and its radius; the pose is on its axis.
        Equirect,  ///< `size.x` is its radius; the middle of its picture lies along z.
    };

    std::shared_ptr<LayerSwapchain> images;
    Shape shape = Shape::Quad;
    /// An underlay is opaque, and shows where the eyes' alpha lets it.
    bool underlay = true;
    /// The pose is relative to the head, and not to tracking space.
    bool headLocked = false;
    Pose pose;
    Vector3 size{1};
    /// For each eye, the region of the image and the region of the shape that it covers, both from 0 to 1.
    std::array<Rect, 2> source{Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}};
    std::array<Rect, 2> destination{Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}};
    /// Multiplies the amounts of light and the alpha.
    Vector4 colorScale{1};

    /// An eye's two regions, cut down to what lies on the shape.
    struct Regions {
        Rect source;
        Rect destination;
    };
    Regions RegionsFor(Eye eye) const;

    bool HasPicture() const { return images && images->Latest() >= 0; }
};

/// What has to be known of a layer before its images are made.
struct LayerDescription {
    CompositorLayer::Shape shape = CompositorLayer::Shape::Quad;
    Vector2Int size;
    /// A wish, which software OpenGL does not grant.
    bool mipmaps = false;
    bool usesColorScale = false;

    bool operator==(const LayerDescription&) const = default;
};

}  // namespace platform
