/*
 * Gives a mesh its place in the drawing order and draws it for each eye, unless its bounds, placed
 * by the object's matrix, fall outside the view.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

DrawOrder MeshRenderer::Order() const {
    if (!mesh || !material) return {};
    // Distance counts from the middle of the bounds, which may lie far from the object's origin.
    return {material->state.queue, sortingOrder, Object().TransformPoint(mesh->GetBounds().Center())};
}

void MeshRenderer::Draw(DrawContext& context) {
    if (!mesh || !material) return;
    const Matrix4& worldFromLocal = Object().WorldFromLocal();
    if (alwaysVisible || context.GetView().MaySee(mesh->GetBounds(), worldFromLocal)) {
        context.Draw(mesh->OnGpu(), *material, worldFromLocal, &properties);
    }
}

}  // namespace platform
