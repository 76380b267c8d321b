/*
 * Keeps each object's local pose and works out its world matrix only when it is read. A change
 * marks the matrix stale down the subtree and asks for a redraw; WorldFromLocal then rebuilds from
 * the nearest fresh ancestor down. Layout passes wait in one shared list and run before a position
 * is read or set.
 */
#include "platform/scene/Transform.h"

#include <utility>

#include "platform/core/Redraw.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

std::vector<void (*)()> deferredLayouts;

void RunDeferredLayouts() {
    while (!deferredLayouts.empty()) {
        // The pass leaves the list before it runs, so one that reads a position itself, and so
        // comes back here, does not start over.
        const auto pass = deferredLayouts.back();
        deferredLayouts.pop_back();
        pass();
    }
}

}  // namespace

void Transform::DeferLayout(void (*pass)()) {
    if (std::ranges::find(deferredLayouts, pass) == deferredLayouts.end()) deferredLayouts.push_back(pass);
}

void Transform::PlaceByLayout(Vector2 position) {
    if (position == Vector2(_localPosition)) return;
    _localPosition = {position, _localPosition.z};
    InvalidateWorld();
}

template <class T>
void Transform::Change(T& field, const T& value, ObjectChange change) {
    if (field == value) return;
    field = value;
    InvalidateWorld();
    static_cast<SceneObject*>(this)->Notify(change);
}

void Transform::InvalidateWorld() {
    redraw::Request();
    // Ten moves between two reads walk the subtree once, as nothing below a stale object is fresh.
    if (std::exchange(_worldIsStale, true)) return;
    for (SceneObject* child : _children) child->InvalidateWorld();
}

Vector3 Transform::LocalPosition() const {
    RunDeferredLayouts();
    return _localPosition;
}

void Transform::SetLocalPosition(Vector3 position) {
    RunDeferredLayouts();  // Or a layout that is still due would undo the move.
    Change(_localPosition, position, ObjectChange::Position);
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation != _localRotation) Change(_localRotation, glm::normalize(rotation), ObjectChange::RotationOrScale);
}

void Transform::SetLocalScale(Vector3 scale) {
    Change(_localScale, scale, ObjectChange::RotationOrScale);
}

void Transform::SetLocalPose(const Pose& parentFromLocal) {
    SetLocalPosition(parentFromLocal.position);
    SetLocalRotation(parentFromLocal.rotation);
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

Vector3 Transform::WorldScale() const {
    return _parent ? _parent->WorldScale() * _localScale : _localScale;
}

void Transform::SetPosition(Vector3 position) {
    const Vector3 local = _parent ? _parent->InverseTransformPoint(position) : position;
    // One infinite or NaN coordinate makes the sum so too, and the object then stays where it is.
    if (std::isfinite(local.x + local.y + local.z)) SetLocalPosition(local);  // Not under a parent of scale 0.
}

void Transform::SetRotation(Quaternion rotation) {
    // The conjugate is the inverse only of a unit rotation, which SetLocalRotation ensures by
    // normalizing. With the parent at 90 degrees, a goal of 120 about the same axis gives 30 here.
    SetLocalRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetWorldPose(const Pose& worldFromLocal) {
    SetPosition(worldFromLocal.position);
    SetRotation(worldFromLocal.rotation);
}

Matrix4 Transform::ParentFromLocal() const {
    Matrix4 matrix = Pose{LocalPosition(), _localRotation}.Matrix();
    for (int column = 0; column < 3; ++column) matrix[column] *= _localScale[column];
    return matrix;
}

const Matrix4& Transform::WorldFromLocal() const {
    RunDeferredLayouts();
    if (_worldIsStale) {
        // The parent becomes fresh before this object does, so no fresh object is left below a
        // stale one. InvalidateWorld relies on that.
        _worldFromLocal = _parent ? _parent->WorldFromLocal() * ParentFromLocal() : ParentFromLocal();
        _worldIsStale = false;
    }
    return _worldFromLocal;
}

}  // namespace platform
