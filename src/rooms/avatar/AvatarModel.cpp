#include "rooms/avatar/AvatarModel.h"

#include <array>

#include "platform/render/MeshBuilder.h"

namespace RidizuZO::avatar {
namespace {

constexpr Color Visor = Color::Hex(0x1E2026), Strap = Color::Hex(0x34373F), Lens = Color::Hex(0x3B5573);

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

std::shared_ptr<Mesh> MakeHead(Color skin) {
    MeshBuilder head;
    // The skull sits behind and above the eyes, and a little narrower than deep.
    head.Add(shapes::Sphere(0.1f, 32), {.position = {0, 0.02f, -0.05f}, .scale = {0.82f, 1, 0.95f}, .color = skin});
    head.Add(shapes::Capsule(0.038f, 0.1f, 16), {.position = {0, -0.125f, -0.075f}, .color = skin});
    head.Add(shapes::RoundedBox({0.17f, 0.085f, 0.075f}, 0.03f, 4), {.position = {0, 0.005f, 0.035f}, .color = Visor});
    head.Add(shapes::RoundedBox({0.15f, 0.05f, 0.004f}, 0.02f, 4), {.position = {0, 0.005f, 0.073f}, .color = Lens});
    head.Add(shapes::Torus(0.085f, 0.008f, 40),
             {.position = {0, 0.01f, -0.045f}, .angles = {90, 0, 0}, .scale = {1, 1.25f, 1}, .color = Strap});
    head.Add(shapes::Torus(0.07f, 0.007f, 40),
             {.position = {0, 0.075f, -0.06f}, .angles = {0, 90, 0}, .scale = {1, 0.6f, 1.25f}, .color = Strap});
    return head.Build();
}

std::shared_ptr<Mesh> MakeHand(Side side, Color skin) {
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
    return MeshBuilder().Add(right.Data(), {.scale = {side == Side::Right ? 1 : -1, 1, 1}}).Build();
}

}  // namespace RidizuZO::avatar
