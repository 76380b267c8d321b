#pragma once

#include <memory>

#include "platform/render/Renderer.h"

namespace platform {

/// Draws a mesh at its object, unless it is out of sight or lacks the mesh or the material.
class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh = nullptr, std::shared_ptr<Material> material = nullptr)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    DrawOrder Order() const override;
    void Draw(DrawContext& context) override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// What differs from the shared material, for this renderer alone.
    PropertyBlock properties;
    int sortingOrder = 0;
    /// For a shader that moves vertices out of the mesh's bounds: draws it wherever those are.
    bool alwaysVisible = false;
};

}  // namespace platform
