/*
 * Finds what a ray meets first by letting each enabled ray caster offer its best hit and ranking
 * the offers. Enabling adds a ray caster to a shared list and disabling removes it. Directions are
 * not normalised again after a change of space, so one distance serves the world, the canvas and
 * the graphic alike.
 */
#include "platform/ui/pointer/Raycaster.h"

#include "platform/scene/Collider.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/CanvasContents.h"

namespace platform {
namespace {

std::vector<Raycaster*> enabledCasters;

bool ComesFirst(const PointerHit& a, const PointerHit& b) {
    // An empty hit never comes first, so anything replaces the empty hit that CastAll starts with.
    if (!a.object || !b.object) return bool(a.object);
    if (a.canvas == b.canvas) return a.canvas ? a.depth > b.depth : a.distance < b.distance;
    if (!a.canvas || !b.canvas) return bool(a.canvas);
    if (a.canvas->SortingOrder() != b.canvas->SortingOrder())
        return a.canvas->SortingOrder() > b.canvas->SortingOrder();
    return a.distance < b.distance;
}

/// The direction is scaled with the space, so that a distance along the ray stays a distance in the world.
Ray Transformed(const Matrix4& matrix, const Ray& ray) {
    return {matrix * Vector4(ray.origin, 1), matrix * Vector4(ray.direction, 0)};
}

}  // namespace

PointerHit Raycaster::CastAll(const Ray& ray) {
    PointerHit first;
    for (Raycaster* caster : enabledCasters) {
        if (PointerHit hit = caster->Cast(ray); ComesFirst(hit, first)) first = std::move(hit);
    }
    return first;
}

void Raycaster::OnEnable() {
    enabledCasters.push_back(this);
}

void Raycaster::OnDisable() {
    std::erase(enabledCasters, this);
}

PointerHit CanvasRaycaster::Cast(const Ray& ray) {
    Canvas* canvas = Canvas::RootOf(Object());
    if (!canvas || !canvas->IsActiveAndEnabled()) return {};
    const CanvasContents& contents = canvas->Contents();
    const Ray onCanvas = Transformed(canvas->Object().LocalFromWorld(), ray);

    // Targets are in drawing order, so walking back from the last makes the first one accepted the
    // topmost.
    for (int depth = static_cast<int>(contents.Targets().size()) - 1; depth >= 0; --depth) {
        const CanvasContents::Target& target = contents.Targets()[depth];
        if (target.caster != this) continue;
        const Ray local = Transformed(target.localFromCanvas, onCanvas);
        if (ignoresReversedGraphics && local.direction.z <= 0) continue;
        const float distance = -local.origin.z / local.direction.z;
        // Written as a negation so that NaN, from a ray that lies in the plane, is passed by too.
        if (!(distance > 0) || !target.rect.Contains(local.At(distance))) continue;
        const CanvasContents::Clip* clip = contents.ClipAt(target.clip);
        // Clips are tested in canvas space, unlike the rectangle, which is in the graphic's own.
        if (clip && !clip->Contains(onCanvas.At(distance))) continue;
        if (Raycast(ray, distance, blockingLayers)) continue;
        return {
            .object = target.object, .canvas = canvas, .point = ray.At(distance), .distance = distance, .depth = depth};
    }
    return {};
}

void CanvasRaycaster::OnAdded() {
    // The contents note a ray caster for each target, and a new one may take over some of them.
    Canvas::Invalidate(Object());
}

PointerHit ColliderRaycaster::Cast(const Ray& ray) {
    const std::optional<RaycastHit> hit = Raycast(ray, std::numeric_limits<float>::infinity(), _layers);
    if (!hit) return {};
    return {.object = hit->collider->Object(), .point = hit->point, .distance = hit->distance};
}

}  // namespace platform
