/*
 * Rebuilds its ribbon on each Draw, since the strip must face the eye of the current view, then
 * uploads and draws it. The vertices are already in world space.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/MeshBuilder.h"

namespace platform {

LineRenderer::LineRenderer() : material(Material::Create("Unlit", RenderState::Transparent())) {}

DrawOrder LineRenderer::Order() const {
    return {material->state.queue, sortingOrder, points.empty() ? Vector3() : points[points.size() / 2]};
}

void LineRenderer::Draw(DrawContext& context) {
    const int last = int(points.size()) - 1;
    // One point has no direction, and `last` is a divisor for uv.x.
    if (last < 1) return;

    _mesh.SetData(shapes::Surface({last, 1}, [&](Vertex& vertex) {
        // Recovers the column: with 5 points `last` is 4, so a uv.x of 0.5 gives index 2.
        const int index = RoundToInt(vertex.uv.x * float(last));
        // The neighbours on both sides give the direction at a joint; at the ends the clamps leave
        // just one side.
        const Vector3 along = Normalized(points[std::min(index + 1, last)] - points[std::max(index - 1, 0)]);
        vertex.normal = Normalized(context.GetView().position - points[index]);
        const Vector3 across = Normalized(glm::cross(along, vertex.normal));
        vertex.position = points[index] + across * (vertex.uv.y - 0.5f) * Lerp(startWidth, endWidth, vertex.uv.x);
        vertex.color = Lerp(startColor, endColor, vertex.uv.x).Linear();
    }));
    context.Draw(_mesh.OnGpu(), *material, Matrix4());
}

}  // namespace platform
