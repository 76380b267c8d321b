/*
 * Builds the lunar environment from one height function. The craters are scattered when the
 * terrain is constructed, and after that it is only read: land and boulders both ask it for
 * heights and for the sun that reaches a spot, so stones and shadows fit the ground. Sunlight is
 * worked out once per vertex and stored in the meshes, which share one material with a generated
 * dust texture. The stars, the Earth and the scene script come last.
 */
#include "platform/render/Texture.h"
#include "playback/environment/VideoPlaySceneScript.h"
#include "playback/environment/places/Heavens.h"
#include "playback/environment/places/Noise.h"
#include "playback/environment/places/Places.h"

namespace RidizuZO {
namespace {

using namespace scenery;

constexpr Palette Looks{.key = Color::Hex(0xfff6ea), .nominalLuminance = 0.3f};
constexpr float Horizon = 520;
// About 15 degrees above the horizon, as 0.27 / 1.005 is the tangent. Shading and shadows both use
// it and so agree.
const Vector3 ToSun = glm::normalize(Vector3(-1, 0.27f, -0.1f));

/// The lie of the land: the viewer sits on a rise over a cratered plain, which mountains close in.
class Terrain {
public:
    Terrain() {
        Dice dice(2);
        for (int i = 0; i < 130; ++i) {
            // From 5 to 250 away; a draw of 0.5 gives 35. A crater reaches two radii, at most 0.4
            // of this distance, so none touches the ground below the viewer.
            const float distance = 5 * std::pow(50.0f, dice.Between(0, 1));
            const Vector3 centre = Euler(0, dice.Between(0, 360), 0) * axis::Forward * distance;
            _craters.push_back({{centre.x, centre.z}, distance * dice.Between(0.08f, 0.2f)});
        }
    }

    float HeightAt(Vector3 place) const {
        const Vector2 map(place.x, place.z);
        const float distance = glm::length(map);
        const Vector3 level(map, 0);
        // Straight below the eyes the bumps have no weight, so the ground lies exactly 1.3 down.
        // By 24 away the rise has dropped another 4.6.
        float height = -1.3f - 4.6f * glm::smoothstep(2.0f, 24.0f, distance);
        height += (Noise(level * 0.22f, 4) - 0.5f) * std::min(distance * 0.09f, 0.9f);
        if (distance > 150)
            height += glm::smoothstep(150.0f, 420.0f, distance) * std::pow(Noise(level * 0.009f, 4), 2.4f) * 105;
        for (const auto& [centre, radius] : _craters) {
            // Measured in radii. A crater of radius 10 is 2 deep in the middle, has a rim 0.7 high
            // at 1 and fades to 0.09 at 1.5 and to nothing at 2, so neither the change of formula
            // nor the early exit leaves a step.
            const Vector2 offset = (map - centre) / radius;
            if (glm::dot(offset, offset) > 4) continue;
            const float out = glm::length(offset);
            const float rim = 0.07f * radius;
            height += out < 1 ? Lerp(-0.2f * radius, rim, out * out) : rim * std::pow(2 - out, 3.0f);
        }
        return height;
    }

    /// From 0 in the shadow of the land to 1 clear of it.
    float SunAt(Vector3 place) const {
        float clearance = 1;
        // Five probes go towards the sun, at 1, 1.9, 3.6, 6.9 and 13 times this first step. The
        // smallest height over the land per unit walked decides, and the smoothstep turns it into
        // a soft shadow edge.
        const float first = 0.04f * glm::length(place);
        for (float step = first; step < 14 * first; step *= 1.9f) {
            const Vector3 probe = place + ToSun * step;
            clearance = std::min(clearance, (probe.y - HeightAt(probe)) / step);
        }
        return glm::smoothstep(-0.04f, 0.08f, clearance);
    }

private:
    struct Crater {
        Vector2 centre;
        float radius;
    };

    std::vector<Crater> _craters;
};

/// Only the ambient light and the screen reach into the shadows.
void Light(Vertex& vertex, float sun) {
    // Overwrites the grid coordinates that a surface starts with, so whatever needs those must
    // read them before this call. The normal must already be set.
    vertex.uv = Key * sun * std::max(glm::dot(vertex.normal, ToSun), 0.0f) * 0.85f;
}

/// A twelfth of the land, so that what is behind the viewer need not be drawn.
MeshData Sector(const Terrain& terrain, int sector) {
    return shapes::Surface({18, 110}, [&](Vertex& vertex) {
        // Runs from 0 to Horizon, with rows about 0.08 apart at the viewer and 27 apart at the far
        // end.
        const float distance = 1.5f * std::pow(Horizon / 1.5f + 1, vertex.uv.y) - 1.5f;
        Vector3 place = Euler(0, 30 * (float(sector) + vertex.uv.x), 0) * axis::Forward * distance;
        place.y = terrain.HeightAt(place);
        const float step = 0.02f * (distance + 1);
        // Positive where the land falls away, which tilts the normal that way. Only the place
        // matters, so neighbouring sectors agree along their common edge.
        const auto drop = [&](Vector3 way) { return place.y - terrain.HeightAt(place + way * step); };
        vertex.position = place;
        vertex.normal = Normalized({drop(axis::Right), step, drop(axis::Forward)});
        vertex.color = Vector4(Vector3(0.11f + 0.14f * Noise(place * 0.06f, 2)), 0.55f);
        Light(vertex, terrain.SunAt(place));
    });
}

MeshData Boulders(const Terrain& terrain) {
    Dice dice(3);
    MeshBuilder boulders;
    for (int i = 0; i < 90; ++i) {
        const float distance = 3 * std::pow(16.0f, dice.Between(0, 1));
        Vector3 place = Euler(0, dice.Between(0, 360), 0) * axis::Forward * distance;
        place.y = terrain.HeightAt(place);
        const float size = distance * (0.006f + 0.03f * std::pow(dice.Between(0, 1), 4.0f));
        // Sampled once for the whole boulder, just above the ground, because its centre lies at
        // ground height and its lower half is buried.
        const float sun = terrain.SunAt(place + axis::Up * size);
        boulders.Add(Edited(shapes::Sphere(1, 8), [&](Vertex& vertex) {
            const Vector3 seed = vertex.position * 1.4f + place;
            vertex.normal =
                Normalized(vertex.normal + Vector3(Noise(seed + 4.0f), Noise(seed + 8.0f), Noise(seed)) - 0.5f);
            vertex.position = place + vertex.position * Vector3(1, 0.7f, 1) * size * (0.5f + Noise(seed));
            vertex.color = {0.2f, 0.2f, 0.2f, 0.55f};
            Light(vertex, sun * 0.55f);
        }));
    }
    return std::move(boulders.Data());
}

/// Dust with pits and pebbles, as the low sun shows them. It tiles, and is mid-grey on average.
std::shared_ptr<Texture> Grain() {
    constexpr int Side = 256;
    // Wraps a feature round the edges, which makes the texture tile: -1 becomes 255. The mask
    // needs Side to be a power of two.
    const auto at = [](int x, int y) { return (y & (Side - 1)) * Side + (x & (Side - 1)); };
    Dice dice(6);
    std::vector<float> shade(Side * Side);
    std::ranges::generate(shade, [&] { return dice.Between(0.44f, 0.56f); });
    for (int feature = 0; feature < 1500; ++feature) {
        const Vector2Int centre = Vector2(dice.Direction() + 1.0f) * float(Side);
        const float radius = 1.5f + 15 * std::pow(dice.Between(0, 1), 9.0f);
        const float depth = dice.Between(-0.3f, 0.6f);
        for (int reach = int(2 * radius), y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                const Vector2 offset = Vector2(x, y) / radius;
                // One side brightens as much as the other darkens, so the average stays put; the
                // sign of `depth` swaps them. At the cut-off of two radii the exponential is down
                // to 0.002.
                shade[at(centre.x + x, centre.y + y)] += depth * offset.x * std::exp(-1.6f * glm::dot(offset, offset));
            }
        }
    }
    std::vector<uint8_t> pixels(shade.size());
    // Features overlap and can add up to values outside 0 to 1, which would not fit a byte.
    std::ranges::transform(shade, pixels.begin(), [](float value) { return uint8_t(Clamp01(value) * 255); });
    return Texture::Create({Side, Side}, pixels,
                           {.format = TextureFormat::R8, .mipmaps = true, .wrap = TextureWrap::Repeat});
}

}  // namespace

void BuildMoon(SceneObject& root) {
    const Terrain terrain;
    const auto regolith = Looks.Surface("Regolith");
    regolith->SetTexture("_MainTex", Grain());
    for (int sector = 0; sector < 12; ++sector)
        AddPart(root, fmt::format("Land{}", sector + 1), Sector(terrain, sector), regolith);
    AddPart(root, "Boulders", Boulders(terrain), regolith);
    AddStars(root, {.count = 2400, .horizon = -0.1f, .nominalIntensity = 2});
    AddEarth(root, {.yaw = 35, .elevation = 18, .degreesAcross = 12, .toSun = {-1, 0.3f, -0.75f}},
             Looks.nominalLuminance);
    root.Add<VideoPlaySceneScript>(SceneModelNames::LunarCinemaMesh);
}

}  // namespace RidizuZO
