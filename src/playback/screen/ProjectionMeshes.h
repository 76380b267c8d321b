#pragma once

#include "foundation/Prelude.h"
#include "platform/render/Mesh.h"

/// The surfaces that a frame is drawn on. Their texture coordinates cover one eye's picture, and the materials of
/// ScreenMaterials.h find that picture in the frame. They have no back: the screen is drawn from both sides.
namespace RidizuZO::ProjectionMeshes {

inline constexpr float PlaneSize = 10;
inline constexpr float SphereRadius = 27.4f;

/// A square to be turned half round y, after which it reads rightly along z. v runs upward.
MeshData Plane();

/// Equirectangular, of `SphereRadius`. u is 0.5 towards +z and 0.25 towards -x, so that its first half is the
/// hemisphere that a quarter turn brings to the front. v runs downward.
MeshData Sphere();

/// An equidistant fisheye of radius 1 that looks along z once it is turned by `DomeYaw` and a further quarter.
MeshData Dome(float fieldOfView);
float DomeYaw(float fieldOfView);

/// The equi-angular cubemap, of `SphereRadius`: left, front and right in the frame's upper half; down, back and up on
/// their sides in its lower half. Each half has a margin of two pixels, which is why the frame's size counts.
MeshData Cubemap(EacMeshType type);

/// The type whose number of pixels is nearest; of two as near, the smaller.
EacMeshType CubemapTypeFor(int width, int height);

/// The curved screen: a patch of a sphere around the origin, towards +z, with the given arc lengths. v runs upward.
MeshData CreateSphereArc(float radius, float arcWidth, float arcHeight);

/// A patch of a cylinder towards -z, for an object whose scale is (width, height, radius).
MeshData CreateCylinderArc(float width, float height, float radius);

}  // namespace RidizuZO::ProjectionMeshes
