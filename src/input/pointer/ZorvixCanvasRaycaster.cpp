/*
 * Keeps the base ray cast's hit unless its viewport depth is zero or less; without a main camera,
 * every hit stands.
 */
#include "input/pointer/ZorvixCanvasRaycaster.h"

#include "platform/render/Camera.h"

namespace RidizuZO {

PointerHit ZorvixCanvasRaycaster::Cast(const Ray& ray) {
    PointerHit hit = CanvasRaycaster::Cast(ray);
    const Camera* head = Camera::Main();
    const bool isBehindHead = hit.object && head && head->WorldToViewportPoint(hit.point).z <= 0;
    return isBehindHead ? PointerHit() : hit;
}

}  // namespace RidizuZO
