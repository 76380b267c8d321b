/*
 * Fills a sky with stars, bodies and a galaxy, set at SkyRadius around the parent's origin. Stars
 * are one mesh of small quads; the rest are textures whose pixels are computed by a function on
 * the thread pool. AddPainting starts that work, keeps its result for the process and adds a
 * SkyPainting, which polls on the main thread and fills the texture when the pixels are there. The
 * paint functions run after their maker has returned, so they hold copies of what they need.
 */
#include "playback/environment/places/Heavens.h"

#include <map>

#include <glm/gtc/color_space.hpp>

#include "platform/core/ThreadPool.h"
#include "platform/render/Texture.h"
#include "playback/environment/places/Noise.h"

namespace RidizuZO::scenery {
namespace {

/// The sky is painted from the back to the front, wherever the ground has left room.
enum SkyQueue { Galaxy = queue::Background + 100, Stars, Bodies };

// Nothing here writes depth, so the order of the queues alone puts bodies over stars and stars
// over the galaxy. With premultiplied blending, an alpha of 0 adds light to what is behind and an
// alpha of 1 covers it.
std::shared_ptr<Material> SkyMaterial(std::string shader, SkyQueue queue) {
    return Material::Create(
        std::move(shader),
        {.queue = queue, .blend = BlendMode::Premultiplied, .cull = CullMode::Off, .depthWrite = false});
}

/// A painting in a texture of its own, once the pool has painted it. `paint` gives premultiplied linear light for a
/// point from -1 to 1 in both directions. Each name is painted once in a process: a place opened again, or its
/// picture, takes what was painted before. Main thread.
MeshRenderer& AddPainting(SceneObject& parent, const std::string& name, MeshData shape, Vector2Int size, SkyQueue queue,
                          float nominalLuminance, std::function<Vector4(Vector2)> paint) {
    // The name alone is the key. One name must therefore stand for one size and one painting: a
    // later call with the same name gets the first pixels, whatever its own `paint` would give.
    static std::map<std::string, std::shared_future<std::vector<uint8_t>>> painted;
    auto& pixels = painted[name];
    if (!pixels.valid()) {
        pixels = platform::ThreadPool::Shared()
                     .Run([size, paint = std::move(paint)] {
                         std::vector<uint8_t> pixels;
                         pixels.reserve(std::size_t(size.x) * std::size_t(size.y) * 4);
                         for (int y = 0; y < size.y; ++y) {
                             for (int x = 0; x < size.x; ++x) {
                                 // Samples the middle of each pixel. With 288 across, the first
                                 // lies at 0.5 / 288 * 2 - 1 = -0.9965 and the last at 0.9965, so
                                 // the picture is centred.
                                 const Vector4 light = paint((Vector2(x, y) + 0.5f) / Vector2(size) * 2.0f - 1.0f);
                                 // The clamp keeps each channel within a byte, and the added half
                                 // rounds instead of cutting off: 1 becomes 255.5 and is stored as
                                 // 255. Alpha is not gamma encoded, as glm converts only the first
                                 // three channels of a vec4.
                                 const glm::u8vec4 stored =
                                     glm::convertLinearToSRGB(glm::clamp(light, 0.0f, 1.0f)) * 255.0f + 0.5f;
                                 pixels.insert(pixels.end(), {stored.r, stored.g, stored.b, stored.a});
                             }
                         }
                         return pixels;
                     })
                     .share();
    }
    auto texture = Texture::Create(size);
    // Until the paint is dry the body is clear, as a premultiplied zero is.
    if (!IsReady(pixels)) texture->SetPixels(std::vector<uint8_t>(std::size_t(size.x) * std::size_t(size.y) * 4));
    auto material = SkyMaterial("SkyPainting", queue);
    material->SetTexture("_MainTex", texture);
    material->SetFloat("_NominalLuminance", nominalLuminance);
    material->SetFloat("_Luminance", nominalLuminance);
    MeshRenderer& part = AddPart(parent, name, std::move(shape), std::move(material));
    // Each call has its own texture but shares the pixels, which is why the future is a shared one
    // that can be read more than once.
    part.Object().Add<SkyPainting>(pixels, std::move(texture));
    return part;
}

void AddBody(SceneObject& parent, const std::string& name, const Apparition& where, Vector2Int size,
             float nominalLuminance, std::function<Vector4(Vector2)> paint) {
    const Quaternion heading = Euler(-where.elevation, where.yaw, 0);
    // The width that fills the given angle at this distance: 2 degrees need 2 * 900 * tan(1°), or
    // about 31.4. The angle belongs to the whole quad, so a painter that leaves a margin shows a
    // smaller disc.
    const float across = 2 * SkyRadius * std::tan(glm::radians(where.degreesAcross / 2));
    auto& body =
        AddPainting(parent, name, shapes::Quad(Vector2(across)), size, Bodies, nominalLuminance, std::move(paint))
            .Object();
    body.SetLocalPose({heading * axis::Forward * SkyRadius, heading});
}

/// The point of a unit ball that is seen at `point`; on its outline for one beside it.
Vector3 OnBall(Vector2 point) {
    // The near side of the ball has negative z: (0.6, 0) gives (0.6, 0, -0.8). Beyond the outline
    // the root is held at 0, and (1.5, 0) becomes (1, 0, 0).
    return glm::normalize(Vector3(point, -std::sqrt(std::max(1 - glm::dot(point, point), 0.0f))));
}

using Coast = std::vector<Vector2>;

/// Longitude and latitude, no finer than they show from the Moon.
const std::vector<Coast>& Coasts() {
    // clang-format off
    static const std::vector<Coast> coasts{
        // Africa and Madagascar
        {{-6, 35}, {10, 37}, {11, 33}, {19, 30}, {22, 33}, {32, 31}, {38, 18}, {43, 11}, {51, 12}, {48, 4}, {39, -5},
         {41, -15}, {35, -21}, {32, -29}, {26, -34}, {19, -35}, {12, -18}, {13, -9}, {9, -1}, {9, 4}, {4, 6}, {-8, 4},
         {-17, 14}, {-16, 22}},
        {{49, -12}, {50, -16}, {47, -25}, {44, -24}, {44, -17}},
        // Eurasia and Britain
        {{-9, 37}, {-9, 43}, {-1, 44}, {-4, 48}, {8, 54}, {20, 55}, {24, 60}, {18, 61}, {14, 56}, {5, 60}, {22, 70},
         {120, 75}, {120, 22}, {103, 6}, {91, 22}, {80, 15}, {77, 8}, {72, 21}, {57, 26}, {48, 30}, {52, 24}, {59, 22},
         {53, 16}, {44, 13}, {34, 29}, {36, 36}, {27, 37}, {23, 37}, {13, 45}, {17, 39}, {9, 44}, {3, 43}, {-2, 37}},
        {{-5, 50}, {1, 51}, {-3, 58}, {-6, 57}},
        // The Americas and Greenland
        {{-77, 8}, {-62, 11}, {-50, 1}, {-35, -6}, {-41, -22}, {-48, -27}, {-58, -38}, {-68, -54}, {-74, -50},
         {-70, -19}, {-81, -5}},
        {{-81, 25}, {-75, 37}, {-56, 51}, {-65, 60}, {-120, 70}, {-120, 35}, {-95, 16}, {-96, 29}},
        {{-44, 60}, {-22, 70}, {-20, 82}, {-68, 78}},
    };
    // clang-format on
    return coasts;
}

// Counts how many edges lie to the right of the point; an odd number means inside. Starting from
// the last corner closes the outline, so a coast need not repeat its first point, but it must not
// be empty.
bool Encloses(const Coast& coast, Vector2 point) {
    bool isInside = false;
    for (Vector2 a = coast.back(); const Vector2& b : coast) {
        // An edge counts only if its ends lie on different sides of the point's height. That
        // leaves out level edges, for which InverseLerp would have no span to divide by, and
        // counts a shared corner once.
        if ((a.y > point.y) != (b.y > point.y) && point.x < Lerp(a.x, b.x, InverseLerp(a.y, b.y, point.y)))
            isInside = !isInside;
        a = b;
    }
    return isInside;
}

Vector3 EarthAlbedo(Vector3 place) {
    const float grain = Noise(place * 14.0f, 3);
    // `place` must be a unit vector, as `asin` reads the latitude straight from its y. The grain
    // shifts the map by up to 2 degrees either way as it goes from 0 to 1, which roughens the
    // straight edges of the coasts.
    const Vector2 map = glm::degrees(Vector2(std::atan2(place.x, -place.z), std::asin(place.y))) + (grain - 0.5f) * 4;
    Vector3 albedo = Lerp(Rgb(0x0e2f6e), Rgb(0x164488), grain);
    if (std::ranges::any_of(Coasts(), [&](const Coast& coast) { return Encloses(coast, map); })) {
        // Desert is full within 7 degrees of latitude 24, north or south, and gone at 16. Without
        // grain, latitude 35.5 is 11.5 away and gives one half. The test of longitude keeps the
        // Americas green.
        const float desert = map.x > -20 ? glm::smoothstep(16.0f, 7.0f, std::abs(std::abs(map.y) - 24) + grain * 4) : 0;
        albedo = Lerp(Rgb(0x47653a), Rgb(0xc9a470), desert) * (0.6f + 0.8f * grain);
    }
    const Vector3 swirl = Vector3(Noise(place * 3.0f + 5.0f), Noise(place * 3.0f + 9.0f), 0) * 2.6f;
    // Seven waves over the latitude make clouds likelier at the equator and near 51 degrees, and
    // rarer near 26, where the deserts are.
    const float storms = 0.05f * std::cos(glm::radians(map.y) * 7);
    const float cloud = glm::smoothstep(0.46f, 0.76f, Noise(place * Vector3(3.5f, 7, 3.5f) + swirl, 5) + storms);
    // Ice and cloud share one white. Taking the larger keeps the blend from passing 1 where they
    // meet.
    return Lerp(albedo, Vector3(0.88f), std::max(cloud, glm::smoothstep(68.0f, 76.0f, std::abs(map.y))));
}

/// How much of the light the rings stop at a distance from the planet's centre, in its radii.
float RingDensity(float radius) {
    // A clear ring around 1.87: nothing within 0.015 of it, full density from 0.05 on. The noise
    // below depends on the radius only, so its streaks run as circles.
    const float gap = glm::smoothstep(0.015f, 0.05f, std::abs(radius - 1.87f));
    const float edges = glm::smoothstep(1.25f, 1.55f, radius) * glm::smoothstep(2.22f, 2.17f, radius);
    return edges * gap * (0.45f + 0.55f * Noise({radius * 22, 0, 0}, 2));
}

}  // namespace

SkyPainting::SkyPainting(std::shared_future<std::vector<uint8_t>> pixels, std::shared_ptr<Texture> texture)
    : _pixels(std::move(pixels)), _texture(std::move(texture)) {
    // A painting finished earlier goes in at once, without waiting for the first Update.
    if (IsReady(_pixels)) Finish();
}

// `_texture` is emptied before `get()` is called. If the painting threw, `get()` throws it again
// here, and later calls find no texture and do nothing.
void SkyPainting::Finish() {
    // Once only, even where the painting failed.
    if (const auto texture = std::exchange(_texture, nullptr)) texture->SetPixels(_pixels.get());
}

void SkyPainting::Update() {
    if (_texture && IsReady(_pixels)) Finish();
}

void AddStars(SceneObject& parent, const StarField& field) {
    Dice dice(1);
    MeshBuilder stars;
    const MeshData quad = shapes::Quad();
    for (int star = 0; star < field.count + field.bandCount; ++star) {
        // The band comes after the evenly spread stars. Its directions lose 70 to 100 percent of
        // their part along the pole, which must have unit length, and so gather near the great
        // circle.
        const bool isInBand = star >= field.count;
        Vector3 direction = dice.Direction();
        if (isInBand)
            direction =
                Normalized(direction - field.bandPole * glm::dot(direction, field.bandPole) * dice.Between(0.7f, 1));
        // The seventh power leaves few bright stars: a roll of 0.5 gives 0.008. In the band the
        // roll ends at 0.7, so the magnitude stays below about 0.08 and the level near 0.5 at
        // most.
        const float magnitude = std::pow(dice.Between(0, isInBand ? 0.7f : 1), 7.0f);
        const float level = (0.3f + 0.7f * std::sqrt(magnitude)) *
                            (field.horizon > -1 ? InverseLerp(field.horizon, field.horizon + 0.25f, direction.y) : 1);
        // Rolled before faded stars are skipped, so that a different horizon does not change the
        // rolls of the stars that follow.
        const Color tint = Lerp(Color::Hex(0xa8c4ff), Color::Hex(0xffe0b8), dice.Between(0, 1));
        if (level == 0) continue;
        stars.Add(quad, {.position = direction * SkyRadius,
                         .angles = EulerAngles(LookRotation(direction)),
                         .scale = Vector3(SkyRadius * glm::radians(0.26f + 0.26f * magnitude)),
                         .color = tint * Color::Grey(level)});
    }
    const auto material = SkyMaterial("Stars", Stars);
    material->SetFloat("_NominalIntensity", field.nominalIntensity);
    material->SetFloat("_StarsIntensity", field.nominalIntensity);
    AddPart(parent, "Stars", std::move(stars.Data()), material);
}

void AddEarth(SceneObject& parent, const Apparition& where, float nominalLuminance) {
    const Quaternion earthFromView = Euler(12, -8, 0) * Euler(0, 0, 16);
    const auto paint = [=](Vector2 point) {
        // The globe fills 1 / 1.08, or 93 percent, of the picture. The margin is for the air,
        // which has nearly faded where the quad ends.
        point *= 1.08f;
        const float radius = glm::length(point);
        const Vector3 normal = OnBall(point);
        const float day = std::pow(glm::smoothstep(-0.12f, 0.9f, glm::dot(normal, Normalized(where.toSun))), 0.8f);
        const float cover = glm::smoothstep(1.006f, 0.994f, radius);
        // Both formulas give 0.64 at the rim, so the haze on the disc runs into the glow outside
        // without a seam. In the middle of the disc only 0.04 is left.
        const float air =
            radius < 1 ? 0.04f + 0.6f * std::pow(1 + normal.z, 3.0f) : 0.64f * std::exp((1 - radius) * 70);
        const Vector3 ground = cover > 0 ? EarthAlbedo(earthFromView * normal) * cover : Vector3();
        // Outside the globe the alpha is 0, so the air adds its light to the stars instead of
        // hiding them. The small constant keeps a trace of the night side.
        return Vector4(Lerp(ground, Rgb(0x78b0ff), air) * (day + 0.004f), cover);
    };
    AddBody(parent, "Earth", where, {288, 288}, nominalLuminance, paint);
}

void AddRingedPlanet(SceneObject& parent, const Apparition& where, float nominalLuminance) {
    const Vector3 pole = Euler(-19, 0, 22) * axis::Up;
    const Vector3 toSun = Normalized(where.toSun);
    const auto paint = [=](Vector2 point) {
        // The ball takes up 1 / 2.3 of the half width, which leaves room for rings that end at
        // 2.22.
        point *= 2.3f;
        const Vector3 normal = OnBall(point);
        const float cover = glm::smoothstep(1.008f, 0.992f, glm::length(point));
        Vector4 ball;
        if (cover > 0) {
            const float band = Noise({glm::dot(normal, pole) * 8, 0, 0}, 3);
            const float day = glm::smoothstep(-0.08f, 1.0f, glm::dot(normal, toSun));
            ball = Vector4(Lerp(Rgb(0x86603c), Rgb(0xe6d0a4), band) * (day * 0.8f + 0.004f), 1) * cover;
        }
        // Finds the depth at which this line of sight meets the plane of the rings, where the dot
        // product with the pole is 0. The pole must lean towards or away from the viewer, as its z
        // is the divisor.
        const Vector3 onRing(point, -glm::dot(point, Vector2(pole)) / pole.z);
        // Only points on the side away from the sun can be in shadow. The cross product gives
        // their distance from the line through the planet's centre to the sun, and below about 1
        // the ball is in the way.
        const float shade =
            glm::dot(onRing, toSun) < 0 ? glm::smoothstep(0.96f, 1.04f, glm::length(glm::cross(onRing, toSun))) : 1;
        const Vector4 ring = Vector4(Rgb(0xbcaa8c) * shade * 0.75f, 1) * RingDensity(glm::length(onRing));
        // Negative z is nearer the viewer, so the front half of the rings goes over the ball and
        // the back half under it.
        return onRing.z < 0 ? ring + ball * (1 - ring.a) : ball + ring * (1 - ball.a);
    };
    AddBody(parent, "Planet", where, {448, 448}, nominalLuminance, paint);
}

void AddMilkyWay(SceneObject& parent, Vector3 pole, float nominalLuminance) {
    constexpr float HalfWidth = 32;
    // Used for the painting and for the mesh, so each texel lands in the direction it was painted
    // for. Noise is read by direction too, and its two ends meet behind the viewer.
    const auto directionOf = [](Vector2 point) {
        return Euler(-HalfWidth * point.y, 180 * point.x, 0) * axis::Forward;
    };
    const auto paint = [=](Vector2 point) {
        const Vector3 direction = directionOf(point);
        const float core = std::exp(-std::pow((point.x + 0.2f) * 3.6f, 2.0f));
        const float clouds = Noise(direction * 6.0f, 5);
        const float offset = point.y + (clouds - 0.5f) * 0.3f;
        const float glow = std::exp(-std::pow(offset / (0.24f + 0.14f * core), 2.0f)) * (0.3f + core) * clouds * clouds;
        const float dust =
            glm::smoothstep(0.35f, 0.7f, Noise(direction * 9.0f + 3.0f, 4)) * std::exp(-offset * offset * 26);
        // Fades to nothing at the long edges, so that the strip does not show as one.
        const Vector3 haze = Rgb(0x1c1c44) * clouds * glm::smoothstep(1.0f, 0.1f, std::abs(point.y));
        return Vector4(haze + Lerp(Rgb(0x8094d8), Rgb(0xd8b0a0), core * 0.8f) * glow * (1 - 0.92f * dust) * 0.32f, 0);
    };
    MeshData band = shapes::Surface(
        {48, 8}, [&](Vertex& vertex) { vertex.position = directionOf(vertex.uv * 2.0f - 1.0f) * SkyRadius; });
    auto& galaxy =
        AddPainting(parent, "MilkyWay", std::move(band), {896, 160}, Galaxy, nominalLuminance, paint).Object();
    // Turns the strip's brighter middle as far ahead as the pole allows. The pole must have unit
    // length and must not point straight ahead or back, or no forward direction is left.
    galaxy.SetLocalRotation(LookRotation(axis::Forward - pole * pole.z, pole));
}

}  // namespace RidizuZO::scenery
