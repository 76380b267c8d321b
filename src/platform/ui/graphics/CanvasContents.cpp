#include "platform/ui/graphics/CanvasContents.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Overlay.h"
#include "platform/ui/pointer/Raycaster.h"

namespace platform {
namespace {

constexpr float FaintestAlpha = 0.002f;

template <class T>
const T* Enabled(const SceneObject& object) {
    const T* component = object.Get<T>();
    return component && component->IsEnabled() ? component : nullptr;
}

Rect Transformed(const Matrix4& matrix, const Rect& rect) {
    const Vector2 a = matrix * Vector4(rect.Min(), 0, 1);
    const Vector2 b = matrix * Vector4(rect.Max(), 0, 1);
    return Rect::Between(glm::min(a, b), glm::max(a, b));
}

}  // namespace

bool CanvasContents::Clip::Contains(Vector3 canvasPoint) const {
    const Vector2 point = maskFromCanvas * Vector4(canvasPoint, 1);
    const Vector2 intoCorner = glm::abs(point - rounded.Center()) - rounded.Size() / 2.0f + radius;
    return bounds.Contains(point) && (radius == 0 || glm::length(glm::max(intoCorner, 0.0f)) <= radius);
}

void CanvasContents::Collect(SceneObject& root) {
    ++_revision;
    _visibles.clear();
    _targets.clear();
    _clips.clear();
    _overlays.clear();
    if (root.IsActive()) Visit(root, {});
    // By index, since an overlay may hold further ones.
    for (std::size_t i = 0; i < _overlays.size(); ++i) Visit(*_overlays[i].first, _overlays[i].second);
}

void CanvasContents::Visit(SceneObject& object, Inherited state) {
    if (const auto* group = Enabled<CanvasGroup>(object)) {
        const bool startsAfresh = group->IgnoresParentGroups();
        state.alpha = (startsAfresh ? 1 : state.alpha) * group->Alpha();
        state.takesRays = (startsAfresh || state.takesRays) && group->BlocksRaycasts();
    }
    if (const auto* caster = object.Get<CanvasRaycaster>()) state.caster = caster;

    // Every object gets a rectangle, because that is what tells the canvas of its changes.
    const Rect rect = RectOf(object).LocalRect();
    if (const auto* graphic = Enabled<Graphic>(object)) AddGraphic(*graphic, rect, state);
    if (const auto* mask = Enabled<Mask>(object)) state.clip = AddClip(rect, mask->Radius(), state);

    for (SceneObject* child : object.Children()) {
        if (!child->IsActive()) continue;
        Inherited below = state;
        below.canvasFromLocal = state.canvasFromLocal * child->ParentFromLocal();
        if (child->Get<Overlay>()) {
            below.clip = NoClip;
            _overlays.emplace_back(child, below);
        } else {
            Visit(*child, below);
        }
    }
}

void CanvasContents::AddGraphic(const Graphic& graphic, const Rect& rect, const Inherited& state) {
    const int clip = graphic.IsMaskable() ? state.clip : NoClip;
    if (state.alpha * graphic.Alpha() >= FaintestAlpha) {
        _visibles.push_back({&graphic, rect, state.canvasFromLocal, state.alpha, clip});
    }
    if (graphic.IsRaycastTarget() && state.takesRays && state.caster) {
        const Insets& margin = graphic.HitMargin();
        _targets.push_back({&graphic.Object(), state.caster,
                            Rect::Between(rect.Min() - margin.Low(), rect.Max() + margin.High()),
                            glm::affineInverse(state.canvasFromLocal), clip});
    }
}

int CanvasContents::AddClip(const Rect& rect, float radius, const Inherited& state) {
    Clip clip{.maskFromCanvas = glm::affineInverse(state.canvasFromLocal),
              .bounds = rect,
              .rounded = rect,
              .radius = std::min({radius, rect.width / 2, rect.height / 2})};
    if (const Clip* outer = ClipAt(state.clip)) {
        const Matrix4 innerFromOuter = clip.maskFromCanvas * glm::affineInverse(outer->maskFromCanvas);
        const Rect bounds = Transformed(innerFromOuter, outer->bounds);
        clip.bounds = Rect::Between(glm::max(rect.Min(), bounds.Min()), glm::min(rect.Max(), bounds.Max()));
        if (radius == 0) {
            clip.rounded = Transformed(innerFromOuter, outer->rounded);
            clip.radius = outer->radius * glm::length(Vector3(innerFromOuter[0]));
        }
    }
    _clips.push_back(clip);
    return static_cast<int>(_clips.size()) - 1;
}

}  // namespace platform
