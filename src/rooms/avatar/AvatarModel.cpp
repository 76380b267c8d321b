#include "rooms/avatar/AvatarModel.h"

#include <array>

#include "platform/render/MeshBuilder.h"

namespace RidizuZO::avatar {
namespace {

constexpr Color Visor = Color::Hex(0x1E2026), Strap = Color::Hex(0x34373F), Lens = Color::Hex(0x3B5573);
constexpr Color Trousers = Color::Hex(0x2B3140), Shoes = Color::Hex(0x1A1C21);
constexpr Color Face = Color::Hex(0xF3D9C4), Cheek = Color::Hex(0xE9A99A), Mouth = Color::Hex(0x7A3F3F);

/// The member's colour, deepened for cloth.
Color Cloth(Color colour) {
    return Lerp(colour, Color::Hex(0x20232B), 0.35f);
}

// Soft colours that read well in a dark hall, far enough apart that neighbours differ.
constexpr std::array Palette = {
    Color::Hex(0xE8B98A), Color::Hex(0x8FB8DE), Color::Hex(0xA8D5A2), Color::Hex(0xE59A9A),
    Color::Hex(0xC6A8E0), Color::Hex(0xE8D48A), Color::Hex(0x8ED6CF), Color::Hex(0xD9A6C4),
};

}  // namespace

Color ColorOf(std::uint64_t platformUserId) {
    // A mix of the bits, since ids that are handed out in order would otherwise share their last digits' colour.
    std::uint64_t mixed = platformUserId * 0x9E3779B97F4A7C15ULL;
    mixed ^= mixed >> 29;
    return Palette[mixed % Palette.size()];
}

std::shared_ptr<Mesh> MakeHead(Color colour) {
    MeshBuilder head;
    // The skull sits behind and above the eyes, and a little narrower than deep.
    head.Add(shapes::Sphere(0.1f, 32), {.position = {0, 0.02f, -0.05f}, .scale = {0.82f, 1, 0.95f}, .color = Face});
    head.Add(shapes::Capsule(0.038f, 0.1f, 16), {.position = {0, -0.125f, -0.075f}, .color = Face});
    // Below the headset: a face, rosy cheeks and a smile.
    head.Add(shapes::Sphere(0.072f, 24),
             {.position = {0, -0.045f, 0.0f}, .scale = {0.95f, 0.8f, 0.85f}, .color = Face});
    for (const float side : {-1.0f, 1.0f}) {
        head.Add(shapes::Sphere(0.016f, 12),
                 {.position = {side * 0.04f, -0.04f, 0.052f}, .scale = {1, 0.7f, 0.4f}, .color = Cheek});
    }
    head.Add(shapes::Capsule(0.0045f, 0.034f, 8),
             {.position = {0, -0.066f, 0.058f}, .angles = {0, 0, 90}, .scale = {1, 1, 0.6f}, .color = Mouth});
    // Hair in the member's colour, over the top and the back of the head.
    head.Add(shapes::Sphere(0.102f, 28),
             {.position = {0, 0.062f, -0.052f}, .scale = {0.88f, 0.6f, 0.98f}, .color = colour});
    head.Add(shapes::RoundedBox({0.17f, 0.085f, 0.075f}, 0.03f, 4), {.position = {0, 0.005f, 0.035f}, .color = Visor});
    head.Add(shapes::RoundedBox({0.15f, 0.05f, 0.004f}, 0.02f, 4), {.position = {0, 0.005f, 0.073f}, .color = Lens});
    head.Add(shapes::Torus(0.085f, 0.008f, 40),
             {.position = {0, 0.01f, -0.045f}, .angles = {90, 0, 0}, .scale = {1, 1.25f, 1}, .color = Strap});
    head.Add(shapes::Torus(0.07f, 0.007f, 40),
             {.position = {0, 0.075f, -0.06f}, .angles = {0, 90, 0}, .scale = {1, 0.6f, 1.25f}, .color = Strap});
    return head.Build();
}

std::shared_ptr<Mesh> MakeHand(Side side, Color colour) {
    constexpr Color skin = Face;
    MeshBuilder right;
    right.Add(shapes::RoundedBox({0.075f, 0.026f, 0.085f}, 0.012f, 3), {.position = {0, 0, 0.045f}, .color = skin});
    // Four fingers, the middle one longest, slightly spread.
    constexpr std::array<float, 4> Lengths = {0.07f, 0.078f, 0.072f, 0.058f};
    for (int i = 0; i < 4; ++i) {
        const float x = 0.027f - static_cast<float>(i) * 0.018f;
        const float length = Lengths[static_cast<std::size_t>(i)];
        right.Add(shapes::Capsule(0.0085f, length, 12), {.position = {x, 0, 0.085f + length / 2 - 0.01f},
                                                         .angles = {90, static_cast<float>(i - 1) * -4, 0},
                                                         .color = skin});
    }
    right.Add(shapes::Capsule(0.01f, 0.065f, 12),
              {.position = {-0.045f, -0.004f, 0.04f}, .angles = {90, -40, 0}, .color = skin});
    right.Add(shapes::Capsule(0.024f, 0.05f, 12),
              {.position = {0, 0, -0.005f}, .angles = {90, 0, 90}, .scale = {1, 1, 0.55f}, .color = skin});
    // The forearm in its sleeve, with a cuff at the wrist.
    right.Add(shapes::Capsule(0.03f, 0.24f, 12),
              {.position = {0, -0.005f, -0.13f}, .angles = {90, 0, 0}, .scale = {1, 1, 0.85f}, .color = Cloth(colour)});
    right.Add(shapes::Torus(0.028f, 0.007f, 20),
              {.position = {0, -0.005f, -0.03f}, .angles = {90, 0, 0}, .color = Cloth(Cloth(colour))});
    return MeshBuilder().Add(right.Data(), {.scale = {side == Side::Right ? 1 : -1, 1, 1}}).Build();
}

std::shared_ptr<Mesh> MakeBody(Color colour) {
    const Color jumper = Cloth(colour);
    MeshBuilder body;
    body.Add(shapes::Cylinder(0.04f, 0.12f, 16), {.position = {0, -0.21f, -0.08f}, .color = Face});
    // Shoulders, the torso narrowing to the waist, and the collar.
    body.Add(shapes::Capsule(0.07f, 0.4f, 16),
             {.position = {0, -0.27f, -0.09f}, .angles = {0, 0, 90}, .color = jumper});
    body.Add(shapes::RoundedBox({0.32f, 0.36f, 0.19f}, 0.08f, 4), {.position = {0, -0.43f, -0.1f}, .color = jumper});
    body.Add(shapes::Torus(0.05f, 0.014f, 24), {.position = {0, -0.23f, -0.08f}, .color = Cloth(jumper)});
    // Upper arms hang from the shoulders and lean forward, where the forearms of the hands meet them.
    for (const float side : {-1.0f, 1.0f}) {
        body.Add(shapes::Capsule(0.042f, 0.27f, 12),
                 {.position = {side * 0.19f, -0.38f, -0.06f}, .angles = {-20, 0, side * 6}, .color = jumper});
    }
    // Hips on the seat, thighs forward over it, shins down from the knees, and shoes.
    body.Add(shapes::RoundedBox({0.3f, 0.14f, 0.22f}, 0.06f, 4), {.position = {0, -0.64f, -0.06f}, .color = Trousers});
    for (const float side : {-1.0f, 1.0f}) {
        body.Add(shapes::Capsule(0.065f, 0.46f, 12),
                 {.position = {side * 0.09f, -0.66f, 0.12f}, .angles = {90, 0, 0}, .color = Trousers});
        body.Add(shapes::Capsule(0.055f, 0.46f, 12),
                 {.position = {side * 0.09f, -0.88f, 0.33f}, .angles = {-8, 0, 0}, .color = Trousers});
        body.Add(shapes::RoundedBox({0.1f, 0.07f, 0.24f}, 0.03f, 3),
                 {.position = {side * 0.09f, -1.11f, 0.39f}, .color = Shoes});
    }
    return body.Build();
}

}  // namespace RidizuZO::avatar
