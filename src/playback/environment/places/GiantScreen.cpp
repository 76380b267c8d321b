#include "playback/environment/HallScripts.h"
#include "playback/environment/places/Places.h"
#include "playback/environment/places/Seating.h"

namespace RidizuZO {
namespace {

using namespace scenery;

constexpr Color Panel = Color::Hex(0x4c505a);
constexpr Color Charcoal = Color::Hex(0x3c3f48);
constexpr Color Carpet = Color::Hex(0x343c54);
constexpr Color Neon = Color::Hex(0x4890f0);
constexpr Palette Looks{.key = Color::Hex(0xe4ecff), .accent = Color::Hex(0x3884ff), .nominalLuminance = 0.11f};

// The eyes of the middle row are near the origin. The screen is up to 19.6 by 13.7, at y 3.8 and z 23.8.
constexpr float HalfWidth = 15;
constexpr float Floor = -5.52f;
constexpr float Back = -12.4f;
constexpr float ScreenWall = 24.2f;
constexpr int Ribs = 9;

const Seating Stalls{.front = {0, -5.04f, 12.32f},
                     .rows = 16,
                     .rowDepth = 1.44f,
                     .rowRise = 0.48f,
                     .centreSeats = 17,
                     .sideSeats = 8,
                     .halfWidth = HalfWidth + 1,
                     .upholstery = Color::Hex(0x3c4e78),
                     .shell = Color::Hex(0x22252c),
                     .carpet = Carpet};

/// The hall is a funnel of sections, each lit from behind the rib at its near end. This is the right half of a rib,
/// from the floor to the middle of the ceiling.
std::vector<Vector3> RibOutline(int rib) {
    const float z = Lerp(Back, ScreenWall, float(rib) / Ribs);
    const float taper = glm::smoothstep(8.0f, 30.0f, z);
    const Vector2 corner = Vector2(HalfWidth, 14.5f) - Vector2(3.8f, 2.8f) * taper;
    constexpr float Radius = 3.2f;

    std::vector<Vector3> outline;
    for (int i = 0; i < 5; ++i) outline.emplace_back(corner.x, Lerp(Floor, corner.y - Radius, float(i) / 5), z);
    for (int i = 0; i <= 5; ++i)
        outline.push_back(Vector3(corner - Radius, z) + Euler(0, 0, 18.0f * float(i)) * axis::Right * Radius);
    for (int i = 2; i >= 0; --i) outline.emplace_back((corner.x - Radius) * float(i) / 3, corner.y, z);
    return outline;
}

/// The same outline, further into the hall and nearer the screen.
std::vector<Vector3> Inset(std::vector<Vector3> outline, float inward, float forward) {
    for (Vector3& point : outline)
        point = {point.x * (1 - inward / HalfWidth), Lerp(point.y, Floor, inward / 20), point.z + forward};
    return outline;
}

/// The surface between two outlines, on both sides of the hall. `uv.x` runs from the second to the first.
MeshData Band(const std::vector<Vector3>& near, const std::vector<Vector3>& far, int cells) {
    const int last = int(near.size()) - 1;
    return WithMirrorImage(shapes::Surface({cells, last}, [&](Vertex& vertex) {
        const int point = RoundToInt(vertex.uv.y * float(last));
        vertex.position = Lerp(far[point], near[point], vertex.uv.x);
    }));
}

/// The strength of the ribs' light, which is kept off the ceiling and away from the screen.
float RibLight(Vector3 place) {
    return Lerp(1.0f, 0.16f, InverseLerp(-2, 13, place.y)) * Lerp(1.0f, 0.45f, InverseLerp(10, ScreenWall, place.z));
}

MeshData Shell() {
    MeshBuilder shell;
    for (int rib = 0; rib < Ribs; ++rib) {
        const auto outline = RibOutline(rib);
        const auto section = Edited(Band(outline, RibOutline(rib + 1), 6), [](Vertex& vertex) {
            vertex.uv = Accent * RibLight(vertex.position) * 1.7f * std::pow(vertex.uv.x, 3.0f) + Key * 0.018f;
        });
        shell.Add(section, {.color = Panel});
        const auto unlit = [](Vertex& vertex) { vertex.uv = Key * 0.03f; };
        shell.Add(Edited(Band(Inset(outline, 0, -0.5f), Inset(outline, 0.25f, -0.4f), 1), unlit), {.color = Charcoal});
        shell.Add(Edited(Band(Inset(outline, 0.25f, -0.4f), Inset(outline, 0.25f, 0), 1), unlit), {.color = Charcoal});
        shell.Add(Edited(Band(Inset(outline, 0.25f, 0), outline, 1), unlit), {.color = Charcoal});
    }
    return std::move(shell.Data());
}

MeshData RibLights() {
    MeshBuilder lights;
    for (int rib = 1; rib < Ribs; ++rib) {
        const auto outline = RibOutline(rib);
        lights.Add(Band(Inset(outline, 0.25f, 0), Inset(outline, 0.27f, 0.1f), 1), {.color = Neon});
    }
    return Shining(Edited(std::move(lights.Data()), [](Vertex& vertex) { vertex.color *= RibLight(vertex.position); }));
}

Lighting HouseLights() {
    Lighting house{.fill = Key * 0.035f};
    for (const float z : {-7.0f, 2.0f, 11.0f}) {
        house.lamps.push_back({{0, 14, z}, Key * 0.26f, 14, -axis::Up * 4.0f});
        for (const float side : {-1.0f, 1.0f})
            house.lamps.push_back({{side * HalfWidth, Stalls.FloorAt(z) + 4, z}, Accent * 0.5f, 5});
    }
    return house;
}

/// The floor before the screen, the black wall around it with its plinth, and the back wall.
MeshData Ends() {
    const Vector3 across(2 * HalfWidth, 0, 0);
    const Vector3 up(0, 21, 0);
    MeshBuilder ends;
    ends.Add(Sheet({-HalfWidth, Floor, 12}, across, {0, 0, ScreenWall - 12}, {16, 10}), {.color = Carpet});
    ends.Add(Sheet({-HalfWidth, Floor, ScreenWall}, across, up), {.color = Color::Grey(0.12f)});
    ends.Add(Block({-11, Floor, ScreenWall - 2.6f}, {11, Floor + 1.3f, ScreenWall}, 1.4f), {.color = Charcoal});
    ends.Add(Sheet({HalfWidth, Floor, Back + 0.3f}, -across, up, {10, 8}), {.color = Charcoal});
    return HouseLights().Bake(std::move(ends.Data()));
}

MeshData SafetyLights() {
    const float sign = Stalls.FloorAt(Back) + 2.7f;
    MeshBuilder lights;
    lights.Add(Stalls.StepLights(), {.color = Color::Hex(0x3c78c8)});
    lights.Add(Block({-11, Floor + 0.05f, ScreenWall - 2.65f}, {11, Floor + 0.11f, ScreenWall - 2.5f}),
               {.color = Color::Hex(0x2c5ca0)});
    lights.Add(WithMirrorImage(Block({6.5f, sign, Back}, {7.1f, sign + 0.22f, Back + 0.4f})),
               {.color = Color::Hex(0x38b068)});
    lights.Add(WithMirrorImage(Block({0.4f, 8.5f, Back}, {2.2f, 9.4f, Back + 0.4f})), {.color = Color::Hex(0x56688a)});
    return Shining(std::move(lights.Data()));
}

}  // namespace

void BuildGiantScreen(SceneObject& root) {
    const auto surface = Looks.Surface();
    const Lighting house = HouseLights();
    AddPart(root, "Shell", Shell(), surface);
    AddPart(root, "Ends", Ends(), surface);
    AddPart(root, "Tiers", house.Bake(Stalls.Tiers()), surface);
    AddPart(root, "RibLights", RibLights(), Looks.Glow());
    AddPart(root, "SafetyLights", SafetyLights(), Looks.Glow(0.25f));

    root.Add<IMAXSceneModelScript>(Stalls.AddChairs(root, IMAXSceneModelScript::RowOffsets, house, surface));
}

}  // namespace RidizuZO
