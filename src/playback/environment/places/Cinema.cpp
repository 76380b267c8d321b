/*
 * Models a cinema hall in code and hangs it under the scene object it is given. Helpers build the
 * mesh of each part, usually with its light already worked into the vertices, and BuildCinema
 * pairs them with one material for lit surfaces and others for what glows. Walls, doors and signs
 * take their heights from `Stalls`, so they follow the slope of the seats. Some pieces are made
 * for the right half and mirrored, and whether light is baked before or after that decides if
 * lamps are needed on both sides.
 */
#include <numbers>

#include "playback/environment/HallScripts.h"
#include "playback/environment/places/Places.h"
#include "playback/environment/places/Seating.h"

namespace RidizuZO {
namespace {

using namespace scenery;

constexpr Color Velvet = Color::Hex(0x962832);
constexpr Color Walnut = Color::Hex(0x5e4434);
constexpr Color Brass = Color::Hex(0xc09c60);
constexpr Color Fabric = Color::Hex(0x5c524e);
constexpr Color Plaster = Color::Hex(0x686260);
constexpr Color Carpet = Color::Hex(0x524044);
constexpr Palette Looks{.key = Color::Hex(0xffdcb0), .accent = Color::Hex(0xffb060), .nominalLuminance = 0.4f};

// The hall's bounds, with the eyes of the middle row near the origin. The screen is 17.8 by 10, at y 2.1 and z 19.8.
constexpr float HalfWidth = 12;
constexpr float Floor = -4.4f;
constexpr float Ceiling = 9.8f;
constexpr float Back = -10;
constexpr float StageFront = 16;
constexpr float StageTop = -3.55f;
constexpr float Proscenium = 18;
constexpr float ScreenWall = 20.2f;
// Eight bays of 3.5 cover 28, which is just the way from `Back` at -10 to `Proscenium` at 18.
// Change one of these and the others must follow, or the walls and the ceiling stop short of the
// stage or run into it.
constexpr float BayLength = 3.5f;
constexpr int Bays = 8;

// Six rows behind the front one comes to z 9 - 6 * 1.5 = 0, with the floor at -3.93 + 6 * 0.45 =
// -1.23. That is what brings the eyes of the middle row near the origin.
const Seating Stalls{.front = {0, -3.93f, 9},
                     .rows = 12,
                     .rowDepth = 1.5f,
                     .rowRise = 0.45f,
                     .centreSeats = 13,
                     .sideSeats = 6,
                     .halfWidth = HalfWidth,
                     .upholstery = Velvet,
                     .shell = Color::Hex(0x3a2620),
                     .carpet = Carpet};

float BayStart(int bay) {
    return Back + BayLength * float(bay);
}

// The brackets sink towards the stage: 3.225 high in the first bay, at z -8.25, and 0.775 in the
// last, at z 16.25. WallLights and Sconces both ask here, so the light stays with its bracket.
Vector3 SconceOf(int bay) {
    const float z = BayStart(bay) + BayLength / 2;
    return {HalfWidth - 0.3f, 2.4f - 0.1f * z, z};
}

/// The soft light from the ceiling, on everything but the walls.
Lighting HouseLights() {
    Lighting house{.fill = Key * 0.03f};
    for (const float z : {-6.0f, 1.0f, 8.0f}) {
        for (const float x : {-5.0f, 5.0f}) house.lamps.push_back({{x, Ceiling, z}, Key * 0.24f, 10, -axis::Up * 4.0f});
    }
    return house;
}

/// On the right wall, which is then mirrored.
Lighting WallLights() {
    Lighting wall{.fill = Key * 0.05f};
    for (int bay = 0; bay < Bays; ++bay) {
        // Shifted towards the hall, from x 11.7 to 11.5, so that the light starts a little clear
        // of the wall it falls on.
        const Vector3 lamp = SconceOf(bay) - axis::Right * 0.2f;
        wall.lamps.push_back({lamp, Accent * 3.6f, 1.7f, axis::Up * 3.0f});
        wall.lamps.push_back({lamp, Accent * 2.6f, 1.3f, -axis::Up * 3.0f});
        wall.lamps.push_back({lamp, Accent * 0.9f, 0.9f});
    }
    return wall;
}

/// Footlights on the drapes, and a little from above.
Lighting StageLights() {
    Lighting stage{.fill = Key * 0.06f};
    stage.lamps.push_back({{10.2f, StageTop, Proscenium - 1}, Key * 1.5f, 3.6f});
    stage.lamps.push_back({{-10.2f, StageTop, Proscenium - 1}, Key * 1.5f, 3.6f});
    for (const float x : {-8.0f, -2.7f, 2.7f, 8.0f})
        stage.lamps.push_back({{x, Ceiling, Proscenium - 2}, Key * 0.4f, 2.6f});
    return stage;
}

MeshData SideWalls() {
    MeshBuilder wall;
    for (int bay = 0; bay < Bays; ++bay) {
        const float z = BayStart(bay);
        // The rail is level within a bay and takes its height from the floor at the bay's back
        // end. It therefore changes in steps, and the pilaster at each bay's start covers the
        // joint.
        const float rail = Stalls.FloorAt(z) + 1.7f;
        const float end = z + BayLength;
        wall.Add(Sheet({HalfWidth, rail, end}, {0, 0, -BayLength}, {0, Ceiling - rail, 0}, {6, 22}), {.color = Fabric});
        wall.Add(Block({HalfWidth - 0.12f, Floor, z}, {HalfWidth, rail, end}), {.color = Walnut});
        wall.Add(Block({HalfWidth - 0.2f, rail, z}, {HalfWidth, rail + 0.08f, end}), {.color = Brass});
        wall.Add(Block({HalfWidth - 0.3f, Floor, z - 0.24f}, {HalfWidth, Ceiling, z + 0.24f}, 1.8f), {.color = Walnut});
    }
    // Baked while there is only the right wall. The mirror image takes its light along, so the
    // left needs no lamps, but neither wall gets light from the sconces opposite.
    return WithMirrorImage(WallLights().Bake(std::move(wall.Data())));
}

/// Beams from pilaster to pilaster, and between them coffers that are lit from their edges.
MeshData CofferedCeiling() {
    constexpr float Span = HalfWidth - 1.4f;
    MeshBuilder beams;
    MeshBuilder ceiling;
    for (int bay = 0; bay < Bays; ++bay) {
        const float z = BayStart(bay);
        beams.Add(Block({-Span, Ceiling - 0.3f, z - 0.35f}, {Span, Ceiling, z + 0.35f}), {.color = Walnut});
        const MeshData coffer = Sheet({Span, Ceiling, z}, {-2 * Span, 0, 0}, {0, 0, BayLength}, {16, 3});
        ceiling.Add(Edited(coffer,
                           [](Vertex& vertex) {
                               // `uv` holds amounts of key and accent light here, not a place in a
                               // texture. The accent is 0.7 at the edge, 0.35 one unit in and
                               // about 0.006 in the middle, 10.6 away; the sheet has 16 cells
                               // across to carry that curve.
                               const float fromEdge = Span - std::abs(vertex.position.x);
                               vertex.uv = Accent * (0.7f / (1 + fromEdge * fromEdge)) + Key * 0.04f;
                           }),
                    {.color = Plaster});
    }
    beams.Add(WithMirrorImage(Block({Span, Ceiling - 0.7f, Back}, {HalfWidth, Ceiling, Proscenium}, 4)),
              {.color = Walnut});
    // Only the beams are baked, with an even fill and no lamps. The coffers already carry their
    // own light and are kept in a separate builder for that reason.
    return std::move(ceiling.Add(Lighting{.fill = Accent * 0.13f}.Bake(std::move(beams.Data()))).Data());
}

/// Velvet that hangs in folds and faces the seats. `hem` raises its lower edge, by how far across it is.
MeshData Drape(const Rect& area, float z, int folds, int rows, const std::function<float(float)>& hem) {
    // Four columns to a fold put vertices on the crest, on the trough and midway between them, the
    // fewest that keep both sides of the wave.
    return shapes::Surface({folds * 4, rows}, [&](Vertex& vertex) {
        const float wave = std::cos(vertex.uv.x * float(folds) * 2 * std::numbers::pi_v<float>);
        const float sway = 0.07f * std::sin(vertex.uv.x * float(folds) * 2.3f);
        const float y = Lerp(area.y + hem(vertex.uv.x), area.Max().y, vertex.uv.y);
        // Sway fades to nothing at the top, where the cloth hangs straight. A crest comes 0.14
        // nearer the seats and has an alpha of 1, while a trough lies as far back and drops to
        // 0.24, which gives the folds their depth.
        vertex.position = {area.x + area.width * vertex.uv.x + sway * (1 - vertex.uv.y), y, z - 0.14f * wave};
        vertex.color = Vector4(Vector3(Velvet.Linear()), 0.62f + 0.38f * wave);
    });
}

MeshData Stage() {
    constexpr float Opening = 11;
    constexpr float Lintel = 8.9f;
    // Seven swags: the hem is 0.42 up wherever `across` is a multiple of 1/7 and hangs lowest
    // halfway between. The 42 folds of the valance make six to a swag.
    const auto swags = [](float across) {
        return 0.42f - 0.42f * std::abs(std::sin(across * 7 * std::numbers::pi_v<float>));
    };

    MeshBuilder side;
    // Seen from the origin, the screen's edge at x 8.9 crosses this depth at about 8.6, so a drape
    // that begins at 8.75 leaves the picture free. Its outer edge, at 12, is hidden behind the
    // post.
    side.Add(Drape(Rect::Between({8.75f, StageTop}, {Opening + 1, Lintel}), Proscenium + 1.1f, 7, 9,
                   [](float) { return 0; }));
    side.Add(Block({Opening, Floor, Proscenium}, {HalfWidth, Ceiling, Proscenium + 0.5f}, 1.6f), {.color = Walnut});
    side.Add(Block({Opening - 0.16f, StageTop, Proscenium - 0.1f}, {Opening, Lintel, Proscenium + 0.5f}, 1.6f),
             {.color = Brass});
    // The tops lie at -3.76, -3.97 and -4.18, which divides the climb from the floor at -4.4 to
    // the stage at -3.55 into four nearly equal steps. Each block reaches back to the stage front,
    // so no gap opens behind a step.
    for (const float step : {1.0f, 2.0f, 3.0f}) {
        side.Add(Block({8.6f, Floor, StageFront - 0.4f * step}, {10.8f, StageTop - 0.21f * step, StageFront}),
                 {.color = Carpet});
    }

    MeshBuilder stage;
    stage.Add(WithMirrorImage(side.Data()));
    stage.Add(Drape(Rect::Between({-Opening, 6.95f}, {Opening, Lintel}), Proscenium + 0.7f, 42, 2, swags));
    stage.Add(Block({-Opening, Lintel, Proscenium}, {Opening, Ceiling, Proscenium + 0.5f}, 1.6f), {.color = Walnut});
    stage.Add(Block({-Opening, Lintel - 0.16f, Proscenium - 0.1f}, {Opening, Lintel, Proscenium + 0.5f}, 1.6f),
              {.color = Brass});
    stage.Add(Block({-HalfWidth, Floor, StageFront}, {HalfWidth, StageTop, ScreenWall}, 1.1f), {.color = Walnut});
    stage.Add(
        Block({-HalfWidth, StageTop - 0.08f, StageFront - 0.08f}, {HalfWidth, StageTop + 0.01f, StageFront + 0.05f}, 2),
        {.color = Brass});
    stage.Add(Sheet({-HalfWidth, Floor, 9}, {2 * HalfWidth, 0, 0}, {0, 0, StageFront - 9}, {12, 5}), {.color = Carpet});
    stage.Add(Sheet({-HalfWidth, StageTop, ScreenWall}, {2 * HalfWidth, 0, 0}, {0, Ceiling - StageTop, 0}),
              {.color = Color::Grey(0.1f)});
    // The stage is whole by now, so StageLights has to name its lamps for the left and the right.
    return StageLights().Bake(std::move(stage.Data()));
}

MeshData BackWall() {
    const float floor = Stalls.FloorAt(Back);
    MeshBuilder wall;
    wall.Add(Sheet({HalfWidth, floor, Back}, {-2 * HalfWidth, 0, 0}, {0, Ceiling - floor, 0}, {12, 6}),
             {.color = Fabric});
    wall.Add(Block({-HalfWidth, floor, Back}, {HalfWidth, floor + 1.7f, Back + 0.12f}, 3), {.color = Walnut});
    wall.Add(WithMirrorImage(Block({4.5f, floor, Back}, {6.6f, floor + 2.5f, Back + 0.2f})),
             {.color = Color::Hex(0x3a2620)});
    // A frame for the projectionist's window in SafetyLights, which is 0.1 smaller on each side
    // and stands 0.04 further out. The signs there are centred on the doors above, at x 5.55; move
    // these pairs together.
    wall.Add(Block({-1.1f, 6, Back}, {1.1f, 7, Back + 0.08f}), {.color = Brass});
    return HouseLights().Bake(std::move(wall.Data()));
}

MeshData Sconces() {
    MeshBuilder sconces;
    for (int bay = 0; bay < Bays; ++bay) {
        sconces.Add(shapes::Capsule(0.1f, 0.7f, 8), {.position = SconceOf(bay), .color = Color::Hex(0xf0c488)});
    }
    return Shining(WithMirrorImage(sconces.Data()));
}

/// What stays lit when the house is dark: the steps, the signs over the doors and the projectionist's window.
MeshData SafetyLights() {
    const float sign = Stalls.FloorAt(Back) + 2.7f;
    MeshBuilder lights;
    lights.Add(Stalls.StepLights(), {.color = Color::Hex(0xb88040)});
    lights.Add(WithMirrorImage(Block({5.25f, sign, Back}, {5.85f, sign + 0.22f, Back + 0.1f})),
               {.color = Color::Hex(0x38b068)});
    lights.Add(Block({-1, 6.1f, Back}, {1, 6.9f, Back + 0.12f}), {.color = Color::Hex(0x56688a)});
    return Shining(std::move(lights.Data()));
}

}  // namespace

void BuildCinema(SceneObject& root) {
    // The script turns this hall half round, as it is modelled from the stage.
    SceneObject& hall = root.AddChild("Hall");
    hall.SetLocalEulerAngles({0, 180, 0});

    const auto surface = Looks.Surface();
    const Lighting house = HouseLights();
    AddPart(hall, "Walls", SideWalls(), surface);
    AddPart(hall, "BackWall", BackWall(), surface);
    AddPart(hall, "Ceiling", CofferedCeiling(), surface);
    AddPart(hall, "Stage", Stage(), surface);
    AddPart(hall, "Tiers", house.Bake(Stalls.Tiers()), surface);
    AddPart(hall, "Sconces", Sconces(), Looks.Glow());
    AddPart(hall, "SafetyLights", SafetyLights(), Looks.Glow(0.25f));

    // The chairs hang under `hall` and turn with it, while the script sits on `root`. They get the
    // same house light as the tiers they stand on.
    root.Add<CinemaSceneModelScript>(Stalls.AddChairs(hall, CinemaSceneModelScript::RowOffsets, house, surface));
}

}  // namespace RidizuZO
