/*
 * Turns an object's pose and a field of view into a clip matrix and a sorted list of draws. Once a
 * frame `PrepareFrame` readies the renderers, then each `Render` filters them by layer, orders
 * them and draws them through a `DrawContext` that lasts until the call ends.
 */
#include "platform/render/Camera.h"

#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"

namespace platform {
namespace {

Ref<Camera> mainCamera;

struct QueuedRenderer {
    std::tuple<int, int, float> place;
    Renderer* renderer;
};

}  // namespace

// Half the angle gives the height at distance 1, which the aspect widens: 90 degrees at aspect 2
// gives `up` 1 and `right` 2.
FieldOfView FieldOfView::Symmetric(float verticalDegrees, float aspect) {
    const float up = std::tan(glm::radians(verticalDegrees / 2));
    return {.left = -up * aspect, .right = up * aspect, .down = -up, .up = up};
}

Vector3 FieldOfView::Direction(Vector2 point) const {
    return glm::normalize(Vector3(Lerp(left, right, point.x), Lerp(down, up, point.y), 1));
}

Vector2 FieldOfView::Project(Vector3 point) const {
    return {(point.x / point.z - left) / (right - left), (point.y / point.z - down) / (up - down)};
}

Camera* Camera::Main() {
    return mainCamera.Get();
}

void Camera::MakeMain() {
    mainCamera = this;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 point = Object().WorldPose().Inverse() * world;
    return {fieldOfView.Project(point), point.z};
}

Matrix4 Camera::ClipFromEye() const {
    // GLM's left-handed frustum has the wrong sign for a view that is off centre, so this mirrors the other one.
    const auto& [left, right, down, up] = fieldOfView;
    // The sides are extents at distance 1, so the near plane's are those times its distance.
    const float n = nearClip;
    return glm::scale(glm::frustumRH_NO(left * n, right * n, down * n, up * n, n, farClip), {1, 1, -1});
}

void Camera::PrepareFrame() {
    GlObject::CollectOrphans();
    for (Renderer* renderer : Renderer::All()) console::Guard([&] { renderer->Prepare(); });
}

void Camera::Render(const Viewport& viewport, Eye eye) const {
    const Pose worldFromEye = Object().WorldPose();
    const View view{eye, worldFromEye.position, ClipFromEye() * worldFromEye.Inverse().Matrix()};

    std::vector<QueuedRenderer> seen;
    seen.reserve(Renderer::All().size());
    for (Renderer* renderer : Renderer::All()) {
        if (!layers.Contains(renderer->Object().GetLayer())) continue;
        const DrawOrder order = renderer->Order();
        // Distance decides only within one queue and sorting order. It is negated from
        // `Transparent` on, because blending needs the far ones first: 2 and 5 become -2 and -5,
        // so 5 is drawn first.
        const float distance = glm::distance(order.center, view.position);
        seen.push_back(
            {{order.queue, order.sortingOrder, order.queue < queue::Transparent ? distance : -distance}, renderer});
    }
    std::ranges::stable_sort(seen, {}, &QueuedRenderer::place);

    DrawContext context(viewport, view, background);
    for (const QueuedRenderer& entry : seen) console::Guard([&] { entry.renderer->Draw(context); });
}

}  // namespace platform
