/*
 * Builds a dark, empty place whose floor fades into the haze of the sky, with a few stars above
 * the horizon.
 */
#include "playback/environment/VideoPlaySceneScript.h"
#include "playback/environment/places/Heavens.h"
#include "playback/environment/places/Places.h"

namespace RidizuZO {

using namespace scenery;

void BuildVoid(SceneObject& root) {
    constexpr Palette Looks{.key = Color::White(), .nominalLuminance = 0.3f};
    constexpr float Albedo = 0.22f;
    const Vector3 haze = Rgb(0x1a1e2a);
    const Vector3 zenith = Rgb(0x050609);

    // Its own light matches the sky's at the horizon, so that the floor has no edge.
    const Vector3 tint = haze / haze.b * Albedo;
    // Colour times light gives the match: from 200 outwards the light is `haze.b / Albedo` and the
    // colour `haze / haze.b * Albedo`, which multiply to `haze`.
    const MeshData floor = Edited(Ground(0, 260, {56, 40}), [&](Vertex& vertex) {
        const float distance = glm::length(vertex.position);
        vertex.uv = Key * Lerp(0.25f, 1.0f, glm::smoothstep(10.0f, 200.0f, distance)) * haze.b / Albedo;
        vertex.color = Vector4(Lerp(Vector3(Albedo), tint, InverseLerp(20, 90, distance)),
                               glm::smoothstep(120.0f, 20.0f, distance));
        // Lowered only after `distance` is taken, which would otherwise include the drop.
        vertex.position.y = -6;
    });
    // Plain haze at and below the horizon; at a height of 0.1 about half of it is left, as
    // exp(-0.7) is 0.5.
    const auto sky = [&](Vector3 direction) { return Lerp(zenith, haze, std::exp(-7 * std::max(direction.y, 0.0f))); };

    AddPart(root, "Floor", floor, Looks.Surface());
    AddPart(root, "Sky", Sky(SkyRadius * 1.5f, {24, 24}, sky), Looks.Glow()).sortingOrder = 1;
    AddStars(root, {.count = 400, .horizon = 0.1f, .nominalIntensity = 6});
    root.Add<VideoPlaySceneScript>(SceneModelNames::VoidBackground);
}

}  // namespace RidizuZO
