/*
 * Walks the objects depth first and flattens them into visibles, ray targets and clips, handing
 * alpha, matrix, clip and caster down to the children. Overlays are queued and walked after the
 * rest, so they come last in drawing order. Refade walks single groups again and splices the
 * result into the visibles. It relies on the index ranges in _groups, which therefore have to move
 * whenever the visibles do.
 */
#include "platform/ui/graphics/CanvasContents.h"

#include <utility>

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

// Maps two opposite corners, which is enough while the matrix keeps edges parallel to the axes;
// min and max restore the order after a mirroring.
Rect Transformed(const Matrix4& matrix, const Rect& rect) {
    const Vector2 a = matrix * Vector4(rect.Min(), 0, 1);
    const Vector2 b = matrix * Vector4(rect.Max(), 0, 1);
    return Rect::Between(glm::min(a, b), glm::max(a, b));
}

}  // namespace

bool CanvasContents::Clip::Contains(Vector3 canvasPoint) const {
    const Vector2 point = maskFromCanvas * Vector4(canvasPoint, 1);
    // How far the point is past the centre of the nearest corner's arc. In a 100 by 100 rectangle
    // with radius 10, an offset of (48, 48) gives (8, 8), whose length of 11.3 is outside; (48, 0)
    // gives (8, -40), clamped to (8, 0), which is inside.
    const Vector2 intoCorner = glm::abs(point - rounded.Center()) - rounded.Size() / 2.0f + radius;
    return bounds.Contains(point) && (radius == 0 || glm::length(glm::max(intoCorner, 0.0f)) <= radius);
}

void CanvasContents::Collect(SceneObject& root) {
    ++_revision;
    ++_walks;
    _visibles.clear();
    _targets.clear();
    _clips.clear();
    _overlays.clear();
    _groups.clear();
    _steps = 0;
    if (root.IsActive()) Visit(root, {});
    // By index, since an overlay may hold further ones.
    for (std::size_t i = 0; i < _overlays.size(); ++i) Visit(*_overlays[i].first, _overlays[i].second);
    _clipsCollected = _clips.size();
}

// A false result may come after earlier groups in the span have been replaced; the Collect that
// follows clears the lists.
bool CanvasContents::Refade(std::span<const CanvasGroup* const> groups) {
    // A fade that goes on and on would otherwise keep adding clips.
    if (_clips.size() > 2 * _clipsCollected + 64) return false;
    for (const CanvasGroup* group : groups) {
        const auto found = _groups.find(group);
        if (found == _groups.end()) {
            // One that the walk did not meet is not drawn, unless it came since.
            if (group->IsEnabled() && group->Object().IsActive()) return false;
            continue;
        }
        // A copy, because the walk below overwrites this entry with its own range.
        const Group faded = found->second;
        if (faded.holdsOverlays) return false;

        // Its visibles are walked again into a list of their own, and take the place of those it had. Its clips are
        // added again, which leaves the others' indices as they were; its targets, which no alpha changes, stay.
        std::vector<Visible> all;
        all.swap(_visibles);
        ++_walks;
        _isRefading = true;
        Visit(*faded.object, faded.state);
        _isRefading = false;
        const std::vector<Visible> walked = std::exchange(_visibles, std::move(all));
        // Negative when graphics became too faint to list: five that fade out give -5.
        const auto grown =
            static_cast<std::ptrdiff_t>(walked.size()) - static_cast<std::ptrdiff_t>(faded.last - faded.first);
        // Entries of this walk count from zero and move up by the group's start, groups entered
        // after it shift whole, and groups around it move just their end. If a range of 3 to 5
        // grows by one, a later 5 to 8 becomes 6 to 9 and a surrounding 0 to 8 becomes 0 to 9.
        // Steps decide, not indices, since an empty range shares its index with a neighbour.
        for (auto& [key, other] : _groups) {
            if (other.walk == _walks) {
                other.first += faded.first;
                other.last += faded.first;
            } else if (other.enter > faded.exit) {
                other.first += grown;
                other.last += grown;
            } else if (other.enter < faded.enter && other.exit > faded.exit) {
                other.last += grown;
            }
        }
        const auto at = _visibles.begin() + static_cast<std::ptrdiff_t>(faded.first);
        _visibles.insert(_visibles.erase(at, at + static_cast<std::ptrdiff_t>(faded.last - faded.first)),
                         walked.begin(), walked.end());
    }
    // New alphas are new contents, so a reader that compares revisions sees a refade too.
    ++_revision;
    return true;
}

void CanvasContents::Visit(SceneObject& object, Inherited state) {
    const auto* group = Enabled<CanvasGroup>(object);
    Group* entry = nullptr;  // A map's elements stay where they are while it grows.
    std::size_t overlays = 0;
    if (group) {
        entry = &_groups[group];
        // What it takes over changes with the alpha of a group above it; its place in the walk does not.
        if (!_isRefading) entry->enter = ++_steps;
        entry->object = &object;
        // Stored before the group's own alpha is applied, so that Refade can apply a new one:
        // under a parent at 0.5, a group at 0.5 stores 0.5 and hands down 0.25.
        entry->state = state;
        entry->first = _visibles.size();
        overlays = _overlays.size();
        const bool startsAfresh = group->IgnoresParentGroups();
        state.alpha = (startsAfresh ? 1 : state.alpha) * group->Alpha();
        state.takesRays = (startsAfresh || state.takesRays) && group->BlocksRaycasts();
    }
    if (const auto* caster = object.Get<CanvasRaycaster>()) state.caster = caster;

    // Every object gets a rectangle, because that is what tells the canvas of its changes.
    const Rect rect = RectOf(object).LocalRect();
    // The graphic comes before the mask, so a mask does not clip the graphic on its own object.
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
    if (!entry) return;
    if (!_isRefading) {
        entry->exit = ++_steps;
        entry->holdsOverlays = _overlays.size() != overlays;
    }
    entry->last = _visibles.size();
    entry->walk = _walks;
}

void CanvasContents::AddGraphic(const Graphic& graphic, const Rect& rect, const Inherited& state) {
    const int clip = graphic.IsMaskable() ? state.clip : NoClip;
    if (state.alpha * graphic.Alpha() >= FaintestAlpha) {
        _visibles.push_back({&graphic, rect, state.canvasFromLocal, state.alpha, clip});
    }
    if (graphic.IsRaycastTarget() && state.takesRays && state.caster && !_isRefading) {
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
    // The pointer into _clips is used up before push_back, which may move the elements.
    if (const Clip* outer = ClipAt(state.clip)) {
        const Matrix4 innerFromOuter = clip.maskFromCanvas * glm::affineInverse(outer->maskFromCanvas);
        const Rect bounds = Transformed(innerFromOuter, outer->bounds);
        clip.bounds = Rect::Between(glm::max(rect.Min(), bounds.Min()), glm::min(rect.Max(), bounds.Max()));
        // Without a radius of its own a mask takes over the outer rounding, in its own units: an
        // outer radius of 10 becomes 20 under a mask scaled to half.
        if (radius == 0) {
            clip.rounded = Transformed(innerFromOuter, outer->rounded);
            clip.radius = outer->radius * glm::length(Vector3(innerFromOuter[0]));
        }
    }
    _clips.push_back(clip);
    return static_cast<int>(_clips.size()) - 1;
}

}  // namespace platform
