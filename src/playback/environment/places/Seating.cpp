/*
 * Generates the tiers, step lights and chairs of a hall from the measurements in Seating.
 * Everything follows the same gentle curve: floors and lights are built straight for the right
 * half, mirrored and then bent, while chairs are placed on the curve one by one. Chairs near the
 * viewer get finer meshes, so each seat type has its own set of rows, baked in the hall's space
 * and with one set active at first.
 */
#include "playback/environment/places/Seating.h"

#include <fmt/format.h>

namespace RidizuZO::scenery {
namespace {

constexpr float SeatWidth = 0.72f;
constexpr float AisleWidth = 1.44f;
constexpr float CurveRadius = 36;
// How far a tier extends behind the origin of its row; the rest of its depth lies in front.
constexpr float TierBehindEyes = 0.6f;

// The order counts: values index the arrays of steps and of chairs, are compared, and are lowered
// by one for lesser parts.
enum Detail { Far, Middle, Near };

/// How far ahead of its middle a row is at `x`.
float Bow(float x) {
    // A parabola close to a circle of CurveRadius. A seat 6 to the side is 36 / 72 = 0.5 ahead.
    return x * x / (2 * CurveRadius);
}

MeshData Bowed(MeshData shape) {
    return Edited(std::move(shape), [](Vertex& vertex) { vertex.position.z += Bow(vertex.position.x); });
}

Vector3 RowOrigin(const Seating& seating, int row) {
    return seating.front + Vector3(0, seating.rowRise, -seating.rowDepth) * float(row);
}

/// A cushion that stands on the origin, with round shoulders and no underside.
MeshData Pad(Vector3 size, float shoulder, Detail detail) {
    const int steps = std::array{1, 2, 5}[detail];
    // The right half, from the bottom corner up and over the shoulder. The loop after the arc adds
    // the left half in reverse, so the points run round in one line and their number is even.
    std::vector<Vertex> outline{{.position = {size.x / 2, 0, 0}, .normal = axis::Right}};
    for (int step = 0; step <= steps; ++step) {
        const Vector3 outward = Euler(0, 0, 90.0f * float(step) / float(steps)) * axis::Right;
        outline.push_back({Vector3(size.x / 2 - shoulder, size.y - shoulder, 0) + outward * shoulder, outward});
    }
    for (size_t i = outline.size(); i-- > 0;) {
        const Vector3 mirror(-1, 1, 1);
        outline.push_back({outline[i].position * mirror, outline[i].normal * mirror});
    }

    // The outline is swept round the rim, from the back face to the front one.
    const Vector2Int cells(outline.size() - 1, std::array{1, 3, 5}[detail]);
    MeshData pad = shapes::Surface(cells, [&](Vertex& vertex) {
        // Rounding recovers the index of the outline point that this column of the grid stands
        // for.
        const Vertex& point = outline[RoundToInt((1 - vertex.uv.x) * float(cells.x))];
        const float turn = glm::radians((2 * vertex.uv.y - 1) * (detail == Far ? 55 : 80));
        vertex.normal = point.normal * std::cos(turn) + axis::Forward * std::sin(turn);
        // The outline itself is the widest part, halfway through the depth. Towards either face
        // the rim curves inwards and reaches nearly half of size.z, or about 0.8 of that half when
        // Far.
        vertex.position = point.position + (vertex.normal - point.normal) * (size.z / 2);
    });
    const auto last = uint32_t(cells.x);
    const auto front = uint32_t(pad.vertices.size()) - last - 1;
    // Closes both faces with quads between opposite sides of the outline. With 6 points these join
    // 0, 1, 4, 5 and then 1, 2, 3, 4. The front takes its corners in reverse order, as it faces
    // the other way.
    for (uint32_t i = 0; i < last / 2; ++i) {
        const uint32_t j = last - i;
        pad.indices.insert(pad.indices.end(), {i, i + 1, j - 1, i, j - 1, j});
        for (const uint32_t corner : {j - 1, i + 1, i, j, j - 1, i}) pad.indices.push_back(front + corner);
    }
    return pad;
}

/// Stands on the origin, below the eyes of whoever sits in it, and has the arm on their right.
MeshData Chair(const Seating& seating, Detail detail) {
    MeshBuilder chair;
    chair.Add(Pad({0.63f, 0.9f, 0.17f}, 0.15f, detail),
              {.position = {0, 0.12f, -0.2f}, .angles = {-12, 0, 0}, .color = seating.upholstery});
    if (detail >= Middle) {
        // Valid only because Far, the lowest value, never gets here. A Far chair is just its back.
        const auto lesser = Detail(detail - 1);
        chair.Add(Pad({0.58f, 0.56f, 0.16f}, 0.08f, lesser),
                  {.position = {0, 0.36f, -0.18f}, .angles = {84, 0, 0}, .color = seating.upholstery});
        chair.Add(Pad({0.62f, 0.62f, 0.1f}, 0.07f, lesser),
                  {.position = {SeatWidth / 2, 0, 0}, .angles = {0, 90, 0}, .color = seating.shell});
    }
    if (detail == Near) {
        chair.Add(Pad({0.55f, 0.7f, 0.05f}, 0.11f, Middle),
                  {.position = {0, 0.14f, -0.3f}, .angles = {-12, 0, 0}, .color = seating.shell});
    }
    // The neighbours shade a chair more and more towards the floor.
    return Edited(std::move(chair.Data()), [](Vertex& vertex) {
        // Uses the height above the chair's own floor, so it must happen before the chair is
        // placed in a row. At 0.5 the openness is about 0.21, and from 1 upwards it is full.
        vertex.color.a = Lerp(0.1f, 1.0f, std::pow(Clamp01(vertex.position.y), 3.0f));
    });
}

std::vector<float> SeatPlaces(const Seating& seating) {
    std::vector<float> places{0};
    for (int seat = 1; seat <= seating.centreSeats / 2 + seating.sideSeats; ++seat) {
        // With 9 centre seats the fourth is at 2.88 and ends at 3.24, where the aisle starts. The
        // fifth is at 3.6 + 1.44 = 5.04, so it begins at 4.68, where the aisle ends. This fits for
        // an odd number, as one seat stands at 0.
        const float x = float(seat) * SeatWidth + (seat > seating.centreSeats / 2 ? AisleWidth : 0);
        places.insert(places.end(), {x, -x});
    }
    return places;
}

Detail DetailAt(Vector3 place, Vector3 eye) {
    // The viewer's own row lies open to them, so it counts as nearer.
    const float distance = glm::length((place + axis::Up - eye) * Vector3(0.7f, 1, 1));
    return distance < 2.2f ? Near : distance < 4.6f ? Middle : Far;
}

float AisleStart(const Seating& seating) {
    return float(seating.centreSeats) * SeatWidth / 2;
}

}  // namespace

float Seating::FloorAt(float z) const {
    // A ramp through the rows rather than steps: one and a half rows back is one and a half rises
    // up. It levels out one rise below the front row and at the height of the last.
    return front.y + rowRise * std::clamp((front.z - z) / rowDepth, -1.0f, float(rows - 1));
}

MeshData Seating::Tiers() const {
    const float aisle = AisleStart(*this);
    // Columns of uneven width, with pairs close together at the aisle's borders so that light
    // changes quickly there. They must ascend, and Openness needs one value for each.
    const std::array edges{
        0.0f,          aisle / 2, aisle - 0.4f, aisle + 0.3f, aisle + AisleWidth - 0.3f, aisle + AisleWidth + 0.4f,
        halfWidth - 1, halfWidth};
    constexpr std::array Openness{0.25f, 0.25f, 0.25f, 0.9f, 0.9f, 0.25f, 0.4f, 0.7f};
    const auto strip = [&](Vector3 from, Vector3 up) {
        return Edited(Sheet(from, axis::Right, up, {edges.size() - 1, 1}), [&](Vertex& vertex) {
            const int edge = RoundToInt(vertex.uv.x * float(edges.size() - 1));
            // Replaces the even spacing of the sheet, and with it the x of `from`.
            vertex.position.x = edges[edge];
            vertex.color.a = Openness[edge] * Lerp(0.55f, 1.0f, vertex.uv.y);
        });
    };

    MeshBuilder tiers;
    for (int row = 0; row < rows; ++row) {
        const Vector3 nose = RowOrigin(*this, row) + axis::Forward * (rowDepth - TierBehindEyes);
        // The last tread is four times as deep, to carry the floor on behind the last row.
        const Vector3 tread = axis::Forward * (row == rows - 1 ? 4 * rowDepth : rowDepth);
        tiers.Add(strip(nose - tread, tread), {.color = carpet});
        tiers.Add(strip(nose, -axis::Up * rowRise), {.color = carpet});
    }
    // Bending comes after mirroring; the curve is the same on both sides, so the halves still
    // meet.
    return Bowed(WithMirrorImage(tiers.Data()));
}

MeshData Seating::StepLights() const {
    MeshBuilder lights;
    for (int row = 0; row < rows; ++row) {
        // On the front edge of the tier, starting a little inside the aisle.
        const Vector3 corner = RowOrigin(*this, row) + Vector3(AisleStart(*this) + 0.25f, 0, rowDepth - TierBehindEyes);
        lights.Add(Block(corner - 0.03f, corner + Vector3(AisleWidth - 0.45f, 0.025f, 0.02f)));
    }
    return Bowed(WithMirrorImage(lights.Data()));
}

HallScript::RowModels Seating::AddChairs(SceneObject& hall, const HallScript::Offsets& offsets,
                                         const Lighting& lighting, const std::shared_ptr<Material>& material) const {
    const std::array chairs{Chair(*this, Far), Chair(*this, Middle), Chair(*this, Near)};
    const std::vector<float> places = SeatPlaces(*this);
    const auto buildRow = [&](int row, Vector3 eye) {
        MeshBuilder line;
        for (const float x : places) {
            const Vector3 place = RowOrigin(*this, row) + Vector3(x, 0, Bow(x));
            // The slope of the curve at `x`, so that a chair stands square to its row and turns
            // towards the middle: at 7.2 it is about 11 degrees.
            const float yaw = -glm::degrees(std::atan(x / CurveRadius));
            line.Add(chairs[DetailAt(place, eye)], {.position = place, .angles = {0, yaw, 0}});
        }
        // Lit only once the chairs stand in their places, since the lamps are positioned in the
        // hall.
        return lighting.Bake(std::move(line.Data()));
    };

    HallScript::RowModels models;
    for (size_t seat = 0; seat < models.size(); ++seat) {
        models[seat] = hall.AddChild(fmt::format("ChairsFrom{}", SeatType(seat)));
        models[seat]->SetActive(SeatType(seat) == SeatType::Middle);
        // The negated offset is where the eye is in the hall's space, and it decides which chairs
        // are detailed.
        for (int row = 0; row < rows; ++row)
            AddPart(*models[seat], fmt::format("Row{}", row + 1), buildRow(row, -offsets[seat]), material);
    }
    return models;
}

}  // namespace RidizuZO::scenery
