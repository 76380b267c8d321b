/*
 * Builds a furnished round room and the lake and mountains around it. What stands indoors is baked
 * with the light of the four lamps, while the shades and the landscape carry their own colours and
 * go on a glowing material. Positions inside are given as a yaw and a distance from the middle,
 * from lists that the furniture, the lights and the shading of the floor share. BuildHomeModel
 * assembles the parts and adds the stars last.
 */
#include "playback/environment/places/HomeModel.h"

#include "playback/environment/places/Heavens.h"
#include "playback/environment/places/Noise.h"

// A round pavilion on a mountain lake, after sunset. The view ahead is left calm, as the panels stand before it.

namespace RidizuZO {
namespace {

using namespace scenery;

constexpr Palette Looks{.key = Color::Hex(0xffc890), .accent = Color::Hex(0x9ca4e8)};
constexpr Color Oak = Color::Hex(0x9a7252);
constexpr Color DarkWood = Color::Hex(0x4c382c);
constexpr Color Linen = Color::Hex(0x8a8c96);

constexpr float Floor = -1.35f;
constexpr float Ceiling = 2.5f;
constexpr float Radius = 6;
constexpr int Columns = 8;
// Lamps, LampShades and Furniture walk through this list, so a lamp's light, shade and stand move
// together. The lists below likewise serve both the furniture and the dark patches under it.
constexpr std::array LampYaws{-39.0f, 39.0f, -128.0f, 128.0f};
constexpr std::array PlantYaws{-52.0f, 52.0f, 180.0f};
constexpr std::array SofaYaws{-88.0f, 88.0f};

// Yaw 0 is straight ahead, along z, and 90 is to the right, along x. With a distance of 1 and no
// height the result is a unit direction, which the sky and the mountains use.
Vector3 Around(float yaw, float distance, float height) {
    return Euler(0, yaw, 0) * Vector3(0, height, distance);
}

Vector3 LampAt(float yaw) {
    return Around(yaw, 5.1f, Floor + 1.35f);
}

// ---- Outside ----

Vector3 DuskSky(Vector3 direction) {
    // Height counts the same above and below the horizon, so a direction into the lake gets the
    // colour of the sky that it mirrors.
    const float height = std::abs(direction.y);
    // 1 towards the sunset at yaw -28, a quarter at right angles to it and 0 opposite. The orange
    // below is scaled by this alone, while the rose keeps a quarter of its strength all round.
    const float west = std::pow(0.5f + 0.5f * glm::dot(direction, Around(-28, 1, 0)), 2.0f);
    Vector3 light = Lerp(Rgb(0x0c1230), Rgb(0x34407c), std::exp(-height * 3.4f));
    light += Rgb(0x8c4c6c) * std::exp(-height * 8) * (0.25f + 0.75f * west);
    light += Rgb(0xf09850) * std::exp(-height * 17) * west;
    return light;
}

/// Water shows what stands over it, the less the more steeply one looks into it.
Vector3 InTheLake(Vector3 light, Vector3 direction) {
    // The share of the reflection is 0.64 along the surface, about 0.39 at a slope of 0.1 and
    // close to 0.14 straight down.
    return Lerp(Rgb(0x0a1224), light, 0.14f + 0.5f * std::exp(-7 * std::abs(direction.y)));
}

/// A ring of mountains, the paler the farther off, and its reflection.
MeshData Range(int index) {
    // Index 0 is the farthest range: 700 away with peaks up to 133, then 550 with 77 and 400 with
    // 36. The index must stay from 0 to 2, as there are three rock colours.
    const float distance = 700 - 150 * float(index);
    const float peak = distance * (0.19f - 0.05f * float(index));
    const MeshData range = shapes::Surface({300, 1}, [&](Vertex& vertex) {
        const Vector3 direction = Around(360 * vertex.uv.x, 1, 0);
        // The noise is read by direction and not by `uv`, so the ridge closes where the ring's two
        // ends meet.
        const float ridge = std::pow(Noise(direction * (4.0f + float(index)) + 11.0f * float(index + 1), 5), 1.7f);
        const Vector3 rock = Rgb(std::array{0x2c2c54, 0x1c2040, 0x0e1426}[index]);
        const float mist = (0.16f - 0.055f * float(index)) * Lerp(1.0f, 0.3f, vertex.uv.y);
        vertex.position = direction * distance + axis::Up * peak * ridge * vertex.uv.y;
        vertex.color = Vector4(Lerp(rock, DuskSky(direction), mist), 0);
    });
    // Coloured before it is turned upside down. That makes no difference to InTheLake, which looks
    // only at the size of y.
    const MeshData reflection = Edited(
        range, [](Vertex& vertex) { vertex.color = Vector4(InTheLake(vertex.color, Normalized(vertex.position)), 0); });
    return std::move(MeshBuilder().Add(range).Add(reflection, {.scale = {1, -1, 1}}).Data());
}

MeshData Landscape() {
    MeshBuilder landscape;
    // The nearest range goes in first and the sky last, so it is depth, not order, that keeps the
    // sky from covering the mountains.
    for (const int range : {2, 1, 0}) landscape.Add(Range(range));
    // The dome is at 1350, behind the stars at 900, which in turn are behind the mountains. The
    // small margin below 0 keeps rounding at the horizon from making sky into water.
    landscape.Add(Sky(SkyRadius * 1.5f, {32, 48}, [](Vector3 direction) {
        return direction.y < -1e-4f ? InTheLake(DuskSky(direction), direction) : DuskSky(direction);
    }));
    return Shining(std::move(landscape.Data()));
}

// ---- Inside ----

Lighting Lamps() {
    Lighting lighting{.fill = Key * 0.06f + Accent * 0.13f};
    for (const float yaw : LampYaws) {
        // Three lights share the place of each lamp: one without a direction, one turned down to
        // the floor and one turned up to the ceiling.
        lighting.lamps.push_back({LampAt(yaw), Key * 0.55f, 1.7f});
        lighting.lamps.push_back({LampAt(yaw), Key * 1.3f, 1.5f, -axis::Up * 3.0f});
        lighting.lamps.push_back({LampAt(yaw), Key * 0.9f, 2.2f, axis::Up * 5.0f});
    }
    return lighting;
}

/// Darkens the floor under what stands on it.
void ShadeUnderFurniture(Vertex& vertex) {
    const auto shade = [&](float yaw, float distance, Vector2 halfSize) {
        // Turns the vertex back into the frame of the piece, where its footprint is a plain
        // rectangle around the origin. Only x and z count, so this works before the floor is moved
        // to its height.
        const Vector3 local = Euler(0, -yaw, 0) * vertex.position - axis::Forward * distance;
        const float outside = glm::length(glm::max(glm::abs(Vector2(local.x, local.z)) - halfSize, 0.0f));
        // A quarter of the light is left under the piece, rising to the whole at 0.55 from its
        // footprint. The factors multiply, so patches that overlap grow darker. The distances
        // below must match those in Furniture.
        vertex.color.a *= Lerp(0.25f, 1.0f, glm::smoothstep(0.0f, 0.55f, outside));
    };
    for (const float yaw : SofaYaws) shade(yaw, 4.3f, {1.2f, 0.35f});
    for (const float yaw : PlantYaws) shade(yaw, 5.1f, {0.05f, 0.05f});
}

/// Boards that run ahead, cut to the round of the room.
MeshData Boards(float width, int cells, Color wood) {
    Dice dice(4);
    MeshBuilder boards;
    // Boards of 0.24 make 50 across the room. Stopping half a board early keeps the rounding of
    // the repeated sum from adding another at the far edge.
    for (float x = -Radius; x < Radius - width / 2; x += width) {
        const MeshData board = shapes::Surface({1, cells}, [&](Vertex& vertex) {
            // Each board is 0.012 narrower than its share, and the dark disc added at the end,
            // 0.02 lower, shows through the gaps.
            const float across = x + (width - 0.012f) * vertex.uv.x;
            // Half the chord at this x. It is worked out for each long edge, so the ends of a
            // board follow the circle; the maximum keeps rounding from putting a negative number
            // under the root.
            const float reach = std::sqrt(std::max(Radius * Radius - across * across, 0.0f));
            vertex.position = {across, 0, reach * (2 * vertex.uv.y - 1)};
            vertex.normal = axis::Up;
            vertex.color = Vector4(Vector3(0.7f + 0.5f * Noise({x * 9, 0, vertex.position.z * 0.7f})), 1);
        });
        boards.Add(board, {.color = wood * Color::Grey(dice.Between(0.88f, 1))});
    }
    boards.Add(Ground(0, Radius, {48, 1}), {.position = {0, -0.02f, 0}, .color = Color::Hex(0x20160f)});
    return std::move(boards.Data());
}

MeshData Pavilion() {
    MeshBuilder room;
    room.Add(Edited(Boards(0.24f, 24, Oak), ShadeUnderFurniture), {.position = {0, Floor, 0}});
    // The same boards upside down, which also puts their dark disc above them. Fewer cells will
    // do, as no furniture is shaded here.
    room.Add(Boards(0.24f, 12, Oak), {.position = {0, Ceiling, 0}, .scale = {1, -1, 1}});
    room.Add(Ground(0, 2.5f, {48, 4}), {.position = {0, Floor + 0.02f, 0}, .color = Color::Hex(0x59607a)});
    room.Add(Ground(2.5f, 2.62f, {48, 1}), {.position = {0, Floor + 0.02f, 0}, .color = Color::Hex(0xa09888)});

    // Corners appear twice in the profile so that the faces on either side can have their own
    // normals and the edge stays sharp. There is no outer face.
    const auto ring = [](float bottom, float top) {
        const float inner = Radius - 0.15f;
        const float outer = Radius + 0.3f;
        return shapes::Lathe(
            std::to_array<Vector2>(
                {{outer, top}, {inner, top}, {inner, top}, {inner, bottom}, {inner, bottom}, {outer, bottom}}),
            64);
    };
    room.Add(ring(Floor, Floor + 0.14f), {.color = DarkWood});
    room.Add(ring(Ceiling - 0.28f, Ceiling), {.color = DarkWood});
    for (int column = 0; column < Columns; ++column) {
        // The one that would stand behind the panels is left out.
        if (column == 0) continue;
        const float yaw = 360.0f * float(column) / Columns;
        // The block is modelled at the rim straight ahead, and turning it about the origin carries
        // it to its place in the circle.
        room.Add(Block({-0.09f, Floor, Radius - 0.12f}, {0.09f, Ceiling, Radius + 0.1f}, 0.5f),
                 {.angles = {0, yaw, 0}, .color = DarkWood});
    }
    return std::move(room.Data());
}

/// It stands on the origin and faces -z.
MeshData Sofa() {
    MeshBuilder sofa;
    sofa.Add(shapes::RoundedBox({2.6f, 0.22f, 0.95f}, 0.04f, 1), {.position = {0, 0.2f, 0}, .color = DarkWood});
    for (const float x : {-0.77f, 0.0f, 0.77f}) {
        sofa.Add(shapes::RoundedBox({0.76f, 0.2f, 0.8f}, 0.08f), {.position = {x, 0.4f, -0.08f}, .color = Linen});
        sofa.Add(shapes::RoundedBox({0.76f, 0.52f, 0.22f}, 0.1f),
                 {.position = {x, 0.68f, 0.33f}, .angles = {12, 0, 0}, .color = Linen});
    }
    for (const float side : {-1.0f, 1.0f}) {
        sofa.Add(shapes::RoundedBox({0.18f, 0.42f, 0.95f}, 0.07f),
                 {.position = {side * 1.24f, 0.46f, 0}, .color = Linen});
        sofa.Add(shapes::RoundedBox({0.4f, 0.4f, 0.13f}, 0.06f),
                 {.position = {side * 0.9f, 0.68f, 0.1f}, .angles = {20, side * 25, 0}, .color = Color::Hex(0xc07848)});
    }
    return Edited(std::move(sofa.Data()), [](Vertex& vertex) {
        // Darker towards the floor: 0.35 up to a height of 0.2, and full from 0.7.
        vertex.color.a = Lerp(0.35f, 1.0f, InverseLerp(0.2f, 0.7f, vertex.position.y));
    });
}

/// Arching leaves in a pot that stands on the origin.
MeshData Plant() {
    MeshBuilder plant;
    plant.Add(shapes::Lathe(
                  std::to_array<Vector2>({{0.16f, 0}, {0.25f, 0.25f}, {0.23f, 0.5f}, {0.23f, 0.5f}, {0, 0.48f}}), 16),
              {.color = Color::Hex(0xb8b0a4)});
    Dice dice(5);
    for (int i = 0; i < 22; ++i) {
        const float length = dice.Between(0.7f, 1.35f);
        const float lean = dice.Between(0.2f, 0.75f);
        const MeshData leaf = shapes::Surface({1, 7}, [&](Vertex& vertex) {
            const float along = vertex.uv.y;
            // Narrow at the base and the tip, and widest two thirds of the way along.
            const float width = 0.01f + 0.5f * along * along * (1 - along);
            // The more a leaf leans, the lower its tip. At a lean of 0.75 the tip is 0.55 high and
            // 0.75 out, for a length of 1, and already bends down again.
            vertex.position = Vector3((vertex.uv.x - 0.5f) * 2 * width, along * (1 - 0.6f * lean * along * along),
                                      lean * along * along) *
                              length;
        });
        // Steps of 137.5 degrees keep the leaves from lining up above one another.
        const Placement place{
            .position = {0, 0.45f, 0}, .angles = {0, 137.5f * float(i), 0}, .color = Color::Hex(0x4c7c48)};
        // Each leaf is added a second time, turned inside out, so that it can be seen from behind.
        plant.Add(leaf, place).Add(shapes::InsideOut(leaf), place);
    }
    return std::move(plant.Data());
}

MeshData Furniture() {
    MeshBuilder furniture;
    for (const float yaw : SofaYaws)
        furniture.Add(Sofa(), {.position = Around(yaw, 4.3f, Floor), .angles = {0, yaw, 0}});
    for (const float yaw : PlantYaws)
        furniture.Add(Plant(), {.position = Around(yaw, 5.1f, Floor), .angles = {0, yaw, 0}});
    // The stand ends at 1.25, inside the shade, whose lower edge is 1.18 above the floor.
    const MeshData stand =
        shapes::Lathe(std::to_array<Vector2>({{0.17f, 0}, {0.17f, 0.03f}, {0.014f, 0.05f}, {0.014f, 1.25f}}), 12);
    for (const float yaw : LampYaws)
        furniture.Add(stand, {.position = LampAt(yaw) - axis::Up * 1.35f, .color = Color::Grey(0.16f)});
    return std::move(furniture.Data());
}

MeshData LampShades() {
    const MeshData shade = Edited(
        shapes::Lathe(std::to_array<Vector2>({{0.23f, -0.17f}, {0.2f, -0.02f}, {0.16f, 0.17f}}), 20),
        [](Vertex& vertex) {
            // Brightest at y -0.02, where the profile has a point of its own so that the gradient
            // can turn there. Three quarters of the darker colour is reached at the lower rim and
            // nearly all of it at the upper.
            vertex.color = Vector4(Lerp(Rgb(0xffdca8), Rgb(0xd08c50), std::abs(vertex.position.y + 0.02f) * 5), 0);
        });
    MeshBuilder shades;
    for (const float yaw : LampYaws) shades.Add(shade, {.position = LampAt(yaw)});
    return Shining(std::move(shades.Data()));
}

}  // namespace

void BuildHomeModel(SceneObject& home) {
    const Lighting lamps = Lamps();
    const auto surface = Looks.Surface();
    const auto glow = Looks.Glow();
    AddPart(home, "Pavilion", lamps.Bake(Pavilion()), surface);
    AddPart(home, "Furniture", lamps.Bake(Furniture()), surface);
    AddPart(home, "LampShades", LampShades(), glow);
    AddPart(home, "Landscape", Landscape(), glow).sortingOrder = 1;
    // Stars begin at a direction height of 0.16 and are full at 0.41. That keeps them out of the
    // lake and mostly clear of the peaks, which reach a slope of 0.19 at most.
    AddStars(home, {.count = 900, .horizon = 0.16f, .nominalIntensity = 1});
}

}  // namespace RidizuZO
