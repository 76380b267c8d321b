/*
 * Builds shapes by bending flat grids. Surface makes a grid of vertices that carry only a uv, lets
 * a callback place each one, and works out the normals that the callback left at zero. Quad and
 * Lathe call it directly, the boxes join six grids through SixFaces, and the round shapes hand
 * Lathe an outline. MeshBuilder appends such shapes to one mesh, each with its own placement and
 * tint.
 */
#include "platform/render/MeshBuilder.h"

#include <numbers>

namespace platform {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Swapping two corners of each triangle turns its front to the other side.
void ReverseWinding(std::span<uint32_t> indices) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

/// Unlike `Normalized`, it takes the tiny cross products of small triangles.
Vector3 Direction(Vector3 vector) {
    return vector == Vector3() ? vector : glm::normalize(vector);
}

// Gives each vertex without a normal the sum of those of its triangles, so shared vertices are
// shaded smoothly. A vertex that has only triangles without area keeps a zero normal.
void FillMissingNormals(MeshData& mesh) {
    std::vector<Vector3> sums(mesh.vertices.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto corner = [&](int n) { return mesh.vertices[mesh.indices[i + n]].position; };
        // Its length is twice the triangle's area, so larger triangles count for more in the sum.
        const Vector3 normal = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        for (int n : {0, 1, 2}) sums[mesh.indices[i + n]] += normal;
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        if (mesh.vertices[i].normal == Vector3()) mesh.vertices[i].normal = Direction(sums[i]);
    }
}

// Adds steps + 1 points, both ends included, so `steps` must be at least 1.
void AppendArc(std::vector<Vector2>& outline, Vector2 center, float radius, float from, float to, int steps) {
    for (int step = 0; step <= steps; ++step) {
        const float angle = Lerp(from, to, float(step) / float(steps));
        outline.push_back(center + radius * Vector2(std::cos(angle), std::sin(angle)));
    }
}

/// A cube from -1 to 1 whose faces are grids, for `place` to shape.
MeshData SixFaces(int cells, const std::function<void(Vertex&)>& place) {
    // Four turns about the vertical axis make the sides, and two about x make the top and bottom.
    static const Vector3 Turns[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {-90, 0, 0}};
    MeshBuilder cube;
    for (const Vector3& turn : Turns) {
        cube.Add(shapes::Surface({cells, cells}, [&](Vertex& vertex) {
            // The untransformed face lies at z = -1 with uv stretched from 0..1 to -1..1, and its
            // normal points the same way, out of the cube.
            vertex.position = Euler(turn) * Vector3(vertex.uv * 2.0f - 1.0f, -1);
            vertex.normal = Euler(turn) * -axis::Forward;
            place(vertex);
        }));
    }
    return std::move(cube.Data());
}

}  // namespace

namespace shapes {

// `place` gets a vertex with nothing but its uv set and must give it a position. Both cell counts
// must be at least 1, since the uv is divided by them.
MeshData Surface(Vector2Int cells, const std::function<void(Vertex&)>& place) {
    MeshData mesh;
    const uint32_t rowLength = cells.x + 1;
    for (int y = 0; y <= cells.y; ++y) {
        for (int x = 0; x <= cells.x; ++x) {
            const auto here = uint32_t(mesh.vertices.size());
            place(mesh.vertices.emplace_back(Vertex{.uv = Vector2(x, y) / Vector2(cells)}));
            // The last column and row only close the cells before them and start none of their
            // own.
            if (x == cells.x || y == cells.y) continue;
            const uint32_t above = here + rowLength;
            // With cells {2, 1} a row has 3 vertices, so the first cell gives the triangles 0, 3,
            // 4 and 0, 4, 1, clockwise when x runs right and y up.
            mesh.indices.insert(mesh.indices.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
    FillMissingNormals(mesh);
    return mesh;
}

MeshData Quad(Vector2 size) {
    return Surface({1, 1}, [&](Vertex& vertex) { vertex.position = Vector3((vertex.uv - 0.5f) * size, 0); });
}

MeshData Box(Vector3 size) {
    // Rounding brings the corners back to exactly 1 or -1 after the rotation's floating-point
    // error.
    return SixFaces(1, [&](Vertex& vertex) { vertex.position = glm::round(vertex.position) * size / 2.0f; });
}

MeshData RoundedBox(Vector3 size, float radius, int segments) {
    // A radius beyond half the shortest side would push the centres of the rounding past each
    // other.
    radius = std::min({radius, size.x / 2, size.y / 2, size.z / 2});
    // The count is odd, so no vertex falls on 0, where its sign would be 0 too. `segments` must be
    // at least 1.
    const int cells = 2 * segments + 1;
    return SixFaces(cells, [&](Vertex& vertex) {
        // The middle cell is the flat face; each of the others is a step round an edge.
        const Vector3 sign = glm::sign(vertex.position);
        // With 2 segments there are 5 cells, and the distances 0.2, 0.6 and 1 from the middle
        // become steps 0, 1 and 2.
        const Vector3 steps = (glm::abs(vertex.position) * float(cells) - 1.0f) / 2.0f;
        // The tangent spaces the steps by equal angles: 0, 22.5 and 45 degrees for 2 segments. The
        // axis that the face looks along is always at 45, so the vector is never zero.
        vertex.normal = glm::normalize(sign * glm::tan(steps / float(segments) * (Pi / 4)));
        vertex.position = sign * (size / 2.0f - radius) + vertex.normal * radius;
    });
}

// Turns an outline, with the radius in x and the height in y, about the vertical axis. Where the
// outline runs upwards the surface faces outwards. It needs at least two points.
MeshData Lathe(std::span<const Vector2> outline, int segments) {
    const int last = int(outline.size()) - 1;
    return Surface({segments, last}, [&](Vertex& vertex) {
        const int index = RoundToInt(vertex.uv.y * float(last));
        const auto direction = [&](int from, int to) {
            // At either end of the outline the clamps give twice the same point, hence a zero
            // direction that adds nothing.
            return Direction({outline[std::min(to, last)] - outline[std::max(from, 0)], 0});
        };
        // Averages the directions before and after the point. A point given twice has a zero
        // direction between its copies, so each copy follows its own side and the edge stays
        // sharp.
        const Vector3 tangent = direction(index - 1, index) + direction(index, index + 1);
        const Vector3 outwards(-std::sin(vertex.uv.x * 2 * Pi), 0, std::cos(vertex.uv.x * 2 * Pi));
        vertex.position = outwards * outline[index].x + axis::Up * outline[index].y;
        vertex.normal = Direction(outwards * tangent.y - axis::Up * tangent.x);
    });
}

MeshData Sphere(float radius, int segments) {
    std::vector<Vector2> outline;
    AppendArc(outline, {}, radius, -Pi / 2, Pi / 2, std::max(segments / 2, 2));
    MeshData sphere = Lathe(outline, segments);
    // Lathe only estimates normals from the outline's steps, while on a sphere the direction from
    // the centre is exact.
    for (Vertex& vertex : sphere.vertices) vertex.normal = Direction(vertex.position);
    return sphere;
}

MeshData Cylinder(float radius, float height, int segments) {
    const float top = height / 2;
    // The rims appear twice to keep the caps flat and the edges hard: the first copy at the bottom
    // faces down, the second outwards.
    const Vector2 outline[] = {{0, -top}, {radius, -top}, {radius, -top}, {radius, top}, {radius, top}, {0, top}};
    return Lathe(outline, segments);
}

MeshData Capsule(float radius, float height, int segments) {
    // With height 2 and radius 0.5 the arcs are centred at -0.5 and 0.5. A height below two radii
    // gives a sphere, taller than was asked.
    const float top = std::max(height / 2 - radius, 0.0f);
    const int steps = std::max(segments / 4, 1);
    std::vector<Vector2> outline;
    AppendArc(outline, {0, -top}, radius, -Pi / 2, 0, steps);
    // The step from the first arc's end to this one's start forms the straight side.
    AppendArc(outline, {0, top}, radius, 0, Pi / 2, steps);
    return Lathe(outline, segments);
}

MeshData Torus(float radius, float tubeRadius, int segments) {
    std::vector<Vector2> outline;
    // The arc starts on the inner side and passes underneath first, so that its outer half runs
    // upwards as Lathe needs.
    AppendArc(outline, {radius, 0}, tubeRadius, -Pi, Pi, std::max(segments / 3, 3));
    return Lathe(outline, segments);
}

MeshData InsideOut(MeshData shape) {
    // Culling goes by the winding and lighting by the normals, so both must turn.
    ReverseWinding(shape.indices);
    for (Vertex& vertex : shape.vertices) vertex.normal = -vertex.normal;
    return shape;
}

}  // namespace shapes

// Scales the shape, then rotates it, then moves it. Colours are multiplied by the tint in linear
// light.
MeshBuilder& MeshBuilder::Add(const MeshData& shape, const Placement& placement) {
    const Pose pose{placement.position, Euler(placement.angles)};
    const Vector4 tint = placement.color.Linear();
    // Taken before the vertices are added, since the shape's own indices count from 0.
    const auto firstVertex = uint32_t(_data.vertices.size());
    for (const Vertex& vertex : shape.vertices) {
        _data.vertices.push_back({.position = pose * (vertex.position * placement.scale),
                                  .normal = pose.rotation * Direction(vertex.normal / placement.scale),
                                  .uv = vertex.uv,
                                  .color = vertex.color * tint});
    }
    for (uint32_t index : shape.indices) _data.indices.push_back(firstVertex + index);
    // An odd number of negative factors mirrors the shape and would turn its triangles inside out;
    // two of them only rotate it. Just the indices added by this call are reversed.
    if (placement.scale.x * placement.scale.y * placement.scale.z < 0) {
        ReverseWinding(std::span(_data.indices).last(shape.indices.size()));
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    const auto place = [&](Vertex& vertex) {
        // The corners a, b, c and d get the uvs (0, 0), (0, 1), (1, 1) and (1, 0), so they run
        // clockwise when seen from the front. Surface fills in the normal.
        vertex.position = Lerp(Lerp(a, d, vertex.uv.x), Lerp(b, c, vertex.uv.x), vertex.uv.y);
    };
    return Add(shapes::Surface({1, 1}, place), {.color = color});
}

}  // namespace platform
