#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/render/Mesh.h"

namespace platform {

/// Simple solids, white and centred on the origin, with normals and texture coordinates. Round ones stand along y.
namespace shapes {

/// In the x-y plane, its front towards -z: upright and unmirrored for a viewer who looks along z.
MeshData Quad(Vector2 size = Vector2(1));
MeshData Box(Vector3 size);
/// `segments` is for each half of an edge's quarter circle.
MeshData RoundedBox(Vector3 size, float radius, int segments = 2);
MeshData Sphere(float radius, int segments = 24);
/// Closed at both ends.
MeshData Cylinder(float radius, float height, int segments = 24);
/// `height` is from tip to tip.
MeshData Capsule(float radius, float height, int segments = 16);
MeshData Torus(float radius, float tubeRadius, int segments = 32);

/// Turns an outline of (radius, y) points about the y axis. From the bottom up, it faces outwards. The surface is
/// smooth, but for a sharp edge wherever a point is given twice.
MeshData Lathe(std::span<const Vector2> outline, int segments = 24);

/// A grid of cells over texture coordinates from 0 to 1, which `place` finds set in each vertex. Its front is the
/// side from which u runs to the right and v upwards. Normals that `place` leaves at zero follow the surface.
MeshData Surface(Vector2Int cells, const std::function<void(Vertex&)>& place);

/// The same shape, to be seen from within.
MeshData InsideOut(MeshData shape);

}  // namespace shapes

/// Where a shape goes in a larger mesh, and in which colour.
struct Placement {
    Vector3 position;
    /// Euler angles.
    Vector3 angles;
    Vector3 scale{1};
    Color color = Color::White();
};

/// Joins shapes into one mesh, which is one draw call. Any thread.
///
///     MeshBuilder stool;
///     stool.Add(shapes::Cylinder(0.2f, 0.05f), {.position = {0, 0.5f, 0}, .color = Leather});
///     stool.Add(shapes::Cylinder(0.03f, 0.5f), {.position = {0, 0.25f, 0}, .color = Steel});
///     object.Add<MeshRenderer>(stool.Build(), Material::Lit());
class MeshBuilder {
public:
    /// The colour multiplies the shape's own. A mirrored shape still faces outwards.
    MeshBuilder& Add(const MeshData& shape, const Placement& placement = {});

    /// A flat face with these corners, clockwise from the lower left.
    MeshBuilder& AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color = Color::White());

    /// What was added so far: to bake light into, or to add to another builder.
    MeshData& Data() { return _data; }
    std::shared_ptr<Mesh> Build() const { return Mesh::Create(_data); }

private:
    MeshData _data;
};

}  // namespace platform
