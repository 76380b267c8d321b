#pragma once

#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

/// A ribbon through points of the world that turns its face to the eye. Its u runs along it and its v across.
class LineRenderer final : public Renderer {
public:
    LineRenderer();

    DrawOrder Order() const override;
    void Draw(DrawContext& context) override;

    std::vector<Vector3> points;
    float startWidth = 0.005f;
    float endWidth = 0.005f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Unlit and blended, unless replaced.
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

private:
    Mesh _mesh;
};

}  // namespace platform
