/*
 * Computes the vertices and texture coordinates of the surfaces that a frame is drawn on. The
 * builders share one pattern: a grid gives each vertex a uv from 0 to 1, and a lambda turns it
 * into a position and, for some shapes, a new uv. As uv is both input and output there, the order
 * of the lines in a lambda matters. Cubemap joins six such grids into one mesh and takes its
 * margins from the table of frame sizes.
 */
#include "playback/screen/ProjectionMeshes.h"

#include <numbers>

#include "foundation/ConstValue.h"
#include "platform/render/MeshBuilder.h"

namespace RidizuZO::ProjectionMeshes {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

struct CubemapClass {
    EacMeshType type;
    int pixels;
    int width;
};

constexpr std::array CubemapClasses{
    CubemapClass{EacMeshType::Eac_720p, ConstValue::Resolution720p, 1280},
    CubemapClass{EacMeshType::Eac_1080p, ConstValue::Resolution1080p, 1920},
    CubemapClass{EacMeshType::Eac_2k, ConstValue::Resolution2k, 2560},
    CubemapClass{EacMeshType::Eac_4k, ConstValue::Resolution4k, 4096},
    CubemapClass{EacMeshType::Eac_8k, ConstValue::Resolution8k, 8192},
};

/// One of the three faces, from the left, of a half of the frame. `worldFromStrip` aims the middle one.
MeshData CubemapFace(int column, Quaternion worldFromStrip, const Rect& strip) {
    // Columns 0, 1 and 2 are turned by -90, 0 and 90 degrees about the strip's own y axis.
    const Quaternion worldFromFace = worldFromStrip * Euler(0, 90.0f * float(column - 1), 0);
    return shapes::Surface({24, 24}, [&](Vertex& vertex) {
        // The tangent runs from -1 to 1 over 90 degrees, so equal steps in the picture are equal
        // angles of view rather than equal lengths on a flat face.
        const Vector2 onFace = glm::tan((vertex.uv - 0.5f) * (Pi / 2));
        vertex.position = worldFromFace * glm::normalize(Vector3(onFace, 1)) * SphereRadius;
        vertex.uv = strip.Min() + strip.Size() * Vector2((float(column) + vertex.uv.x) / 3, vertex.uv.y);
    });
}

}  // namespace

MeshData Plane() {
    return shapes::Surface({1, 1}, [](Vertex& vertex) {
        vertex.position = Vector3(0.5f - vertex.uv.x, vertex.uv.y - 0.5f, 0) * PlaneSize;
    });
}

MeshData Sphere() {
    return shapes::Surface({120, 56}, [](Vertex& vertex) {
        // The rows crowd towards the poles, where cells taper and would otherwise shear the picture.
        vertex.uv.y = Lerp(vertex.uv.y, (1 - std::cos(vertex.uv.y * Pi)) / 2, 0.8f);
        // This reads the v that was just moved, so position and texture agree: 0.25 has become
        // about 0.167, a pitch of about -60 degrees.
        const Vector2 degrees = (vertex.uv - 0.5f) * Vector2(360, 180);
        vertex.position = Euler(degrees.y, degrees.x, 0) * axis::Forward * SphereRadius;
    });
}

float DomeYaw(float fieldOfView) {
    return fieldOfView == 180 ? 90 : -90;
}

MeshData Dome(float fieldOfView) {
    // A half turn for 180 degrees and none for the other fields, so the object's yaw has to come
    // from the same DomeYaw.
    const Quaternion meshFromLens = Euler(0, -90 - DomeYaw(fieldOfView), 0);
    return shapes::Surface({96, 40}, [&](Vertex& vertex) {
        const Vector2 outward(std::cos(vertex.uv.x * 2 * Pi), std::sin(vertex.uv.x * 2 * Pi));
        // With a field of 180, v = 0.5 lies 45 degrees off the axis and a quarter of the picture's
        // width from its centre. The uv is overwritten last because both lines above need the old
        // one.
        const float offAxis = vertex.uv.y * glm::radians(fieldOfView / 2);
        vertex.position = meshFromLens * Vector3(outward * std::sin(offAxis), std::cos(offAxis));
        vertex.uv = 0.5f + outward * vertex.uv.y / 2.0f;
    });
}

MeshData Cubemap(EacMeshType type) {
    // The type has to be one of those in the table.
    const CubemapClass& size = *std::ranges::find(CubemapClasses, type, &CubemapClass::type);
    const Vector2 margin = 2.0f / Vector2(size.width, size.pixels / size.width);
    const Rect upper = Rect::Between(Vector2(0, 0.5f) + margin, 1.0f - margin);
    const Rect lower = Rect::Between(margin, Vector2(1, 0.5f) - margin);

    MeshBuilder cube;
    for (int column = 0; column < 3; ++column) {
        cube.Add(CubemapFace(column, {}, upper));
        cube.Add(CubemapFace(column, LookRotation(-axis::Forward, axis::Right), lower));
    }
    return std::move(cube.Data());
}

EacMeshType CubemapTypeFor(int width, int height) {
    // The product is taken in 64 bits, since 65536 by 32768 is already too large for a 32-bit int.
    const auto distance = [&](const CubemapClass& size) { return std::abs(int64_t{width} * height - size.pixels); };
    return std::ranges::min(CubemapClasses, {}, distance).type;
}

MeshData CreateSphereArc(float radius, float arcWidth, float arcHeight) {
    return shapes::Surface({29, 9}, [&](Vertex& vertex) {
        const Vector2 angle = (vertex.uv - 0.5f) * Vector2(arcWidth, arcHeight) / radius;
        vertex.position = radius * Vector3(glm::sin(angle), std::cos(angle.x) * std::cos(angle.y));
        // Coordinates run from 0.001 to 0.999, which keeps them off the picture's very edge.
        vertex.uv = vertex.uv * 0.998f + 0.001f;
    });
}

MeshData CreateCylinderArc(float width, float height, float radius) {
    constexpr float LongitudesPerTurn = 128;
    const float span = width / radius;
    const float columns = std::ceil(span * LongitudesPerTurn / (2 * Pi));
    // Cells are about twice as tall as wide: width 2, height 1 and radius 2 span 1 radian and give
    // 21 columns and 6 rows.
    const float rows = std::ceil(std::abs(height) / (width / columns) / 2);
    return shapes::Surface(Vector2Int(columns, rows), [&](Vertex& vertex) {
        const float angle = span * (vertex.uv.x - 0.5f) - Pi / 2;
        // Dividing by the span makes up for the object's x scale: width * cos / span equals radius
        // * cos, so the arc is round once scaled.
        vertex.position = {std::cos(angle) / span, vertex.uv.y - 0.5f, std::sin(angle)};
    });
}

}  // namespace RidizuZO::ProjectionMeshes
