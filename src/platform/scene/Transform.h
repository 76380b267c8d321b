#pragma once

#include <vector>

#include "platform/core/Maths.h"

namespace platform {

class SceneObject;

/// What happened to a scene object, as told to its components by `Component::OnObjectChanged`.
enum class ObjectChange {
    Position,         ///< Its own position was set (not: by layout, or by a move of an ancestor).
    RotationOrScale,  ///< Its own rotation or scale was set.
    Ancestors,        ///< It, or one of its ancestors, has a new parent.
    Children,         ///< A child came, went or changed its place among its siblings.
    Active,           ///< `IsActive` or `IsActiveSelf` changed.
};

/// The place of a scene object, relative to its parent and in the world. Main thread only.
class Transform {
public:
    Vector3 LocalPosition() const;
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalEulerAngles() const { return platform::EulerAngles(_localRotation); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Euler(angles)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vector3(scale)); }
    void SetLocalPose(const Pose& parentFromLocal);

    Vector3 Position() const { return WorldFromLocal()[3]; }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return platform::EulerAngles(Rotation()); }
    /// The product of its own scale and its ancestors'.
    Vector3 WorldScale() const;
    Pose WorldPose() const { return {Position(), Rotation()}; }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(Euler(angles)); }
    void SetWorldPose(const Pose& worldFromLocal);

    Vector3 Right() const { return Rotation() * axis::Right; }
    Vector3 Up() const { return Rotation() * axis::Up; }
    Vector3 Forward() const { return Rotation() * axis::Forward; }

    Matrix4 ParentFromLocal() const;
    const Matrix4& WorldFromLocal() const;
    Matrix4 LocalFromWorld() const { return glm::inverse(WorldFromLocal()); }
    Vector3 TransformPoint(Vector3 local) const { return WorldFromLocal() * Vector4(local, 1); }
    Vector3 InverseTransformPoint(Vector3 world) const { return LocalFromWorld() * Vector4(world, 1); }

    /// For a layout system: has `pass` run once, just before the next read of any position.
    static void DeferLayout(void (*pass)());
    /// For a layout system: sets the local x and y without `ObjectChange::Position`.
    void PlaceByLayout(Vector2 position);
    /// For a layout system: the local position as it stands, without running the layout.
    Vector3 UnsettledLocalPosition() const { return _localPosition; }

protected:
    Transform() = default;
    ~Transform() = default;

    void InvalidateWorld();

    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;

private:
    template <class T>
    void Change(T& field, const T& value, ObjectChange change);

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1};
    mutable Matrix4 _worldFromLocal;
    mutable bool _worldIsStale = true;  // When it is, it is for every descendant too.
};

}  // namespace platform
