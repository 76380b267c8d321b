/*
 * Builds a place in open space: a round deck 1.3 below the origin, under a Milky Way, stars and a
 * ringed planet. The deck's light is worked out per vertex while the mesh is built and stored
 * there in place of texture coordinates. `BuildSpace` adds the sky, then the deck and its rim, and
 * last the script with the scene's name.
 */
#include "playback/environment/VideoPlaySceneScript.h"
#include "playback/environment/places/Heavens.h"
#include "playback/environment/places/Places.h"

namespace RidizuZO {
namespace {

using namespace scenery;

constexpr Palette Looks{.key = Color::Hex(0xd0dcff), .accent = Color::Hex(0x50b8ff), .nominalLuminance = 0.95f};
constexpr float DeckHeight = -1.3f;
constexpr float DeckRadius = 3.1f;

/// Rings of plates, which the rim lights from outside.
MeshData Deck() {
    constexpr int Plates = 16;
    constexpr std::array Radii{0.0f, 0.9f, 2.0f, DeckRadius};
    MeshBuilder deck;
    for (size_t ring = 0; ring + 1 < Radii.size(); ++ring) {
        for (int plate = 0; plate < Plates; ++plate) {
            const MeshData shape = shapes::Surface({4, 5}, [&](Vertex& vertex) {
                const float radius = Lerp(Radii[ring], Radii[ring + 1] - 0.02f, vertex.uv.y);
                // The inner plates meet at the centre, so only the outer two rings leave a gap
                // between neighbours.
                const float across = ring == 0 ? vertex.uv.x : Lerp(0.012f, 0.988f, vertex.uv.x);
                // Each ring is turned by half a plate, 11.25 degrees, against the one inside it,
                // so that their seams do not line up.
                const float yaw = (float(plate) + across + 0.5f * float(ring)) * 360 / Plates;
                vertex.position = Euler(0, yaw, 0) * Vector3(0, DeckHeight, radius);
                vertex.normal = axis::Up;
                // This has to come last, since radius and yaw are read from the old `uv`. The
                // accent fades inwards: about 0.47 at radius 3.08, but 0.01 at 2.
                vertex.uv = Key * 0.04f + Accent * 0.5f * std::exp((radius - DeckRadius) * 3.5f);
            });
            deck.Add(shape, {.color = Color::Grey(ring == 1 ? 0.38f : 0.46f)});
        }
    }
    // A black disc just below the plates closes the gaps between them.
    deck.Add(Shining(Ground(0, DeckRadius, {48, 1})),
             {.position = {0, DeckHeight - 0.03f, 0}, .color = Color::Black()});
    return std::move(deck.Data());
}

}  // namespace

void BuildSpace(SceneObject& root) {
    const Vector3 galacticPole = Euler(-14, 0, -27) * axis::Up;
    AddMilkyWay(root, galacticPole, Looks.nominalLuminance);
    AddStars(root, {.count = 3600, .bandCount = 2400, .bandPole = galacticPole, .nominalIntensity = 0.45f});
    AddRingedPlanet(root, {.yaw = 38, .elevation = 15, .degreesAcross = 20, .toSun = {-1, 0.45f, -0.6f}},
                    Looks.nominalLuminance);

    // It starts at 3.08, where the outermost plates end.
    MeshBuilder rim;
    rim.Add(Ground(DeckRadius - 0.02f, DeckRadius + 0.03f, {64, 1}),
            {.position = {0, DeckHeight, 0}, .color = Color::Hex(0x4898d8)});
    AddPart(root, "Deck", Deck(), Looks.Surface());
    AddPart(root, "Rim", Shining(std::move(rim.Data())), Looks.Glow());
    root.Add<VideoPlaySceneScript>(SceneModelNames::SpaceScene);
}

}  // namespace RidizuZO
