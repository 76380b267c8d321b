/*
 * Builds a controller's mesh in code from lathed outlines, cylinders, rings and boxes, so no model
 * has to be loaded. The headset's name picks a design, which sets the colours and the place of the
 * tracking ring. Body, controls and ring are then added to one builder as a right-hand controller,
 * and the left one is its mirror image.
 */
#include "input/devices/ControllerModel.h"

#include <algorithm>

#include "platform/render/MeshBuilder.h"

namespace RidizuZO {
namespace {

enum class TrackingRing { None, Above, Below };

struct Design {
    std::string_view model;
    Color body, plate, buttons;
    TrackingRing ring;
};

constexpr Color Pale = Color::Hex(0xE4E6EA), Slate = Color::Hex(0x4A4E57), Charcoal = Color::Hex(0x2B2D33);
constexpr Color Silver = Color::Hex(0x9BA0AA);

// Names are compared whole, so "Quest" does not catch "Quest 2" and the order of the rows is free,
// but for the first: it also serves names that are not listed.
constexpr Design Designs[] = {
    {"Quest 2", Pale, Color::Hex(0xC9CCD3), Charcoal, TrackingRing::Above},
    {"Quest 3", Pale, Charcoal, Silver, TrackingRing::None},
    {"Quest Pro", Slate, Charcoal, Silver, TrackingRing::None},
    {"Quest", Slate, Charcoal, Silver, TrackingRing::Above},
    {"Rift S", Slate, Charcoal, Silver, TrackingRing::Above},
    {"Rift", Slate, Charcoal, Silver, TrackingRing::Below},
};

// Each outline runs upwards as pairs of radius and height, and starts and ends at radius 0, which
// closes the solid. Head and plate share the stretch of 1.15 along z, so their ovals match. At its
// widest the head reaches 0.0335 * 1.15 = 0.0385 forwards, just short of ControllerMuzzle at
// 0.041.
void AddBody(MeshBuilder& model, const Design& design) {
    const Vector2 head[] = {
        {0, -0.026f}, {0.016f, -0.024f}, {0.027f, -0.016f}, {0.033f, -0.006f}, {0.0335f, -0.002f}, {0.0315f, 0},
        {0, 0}};
    const Vector2 handle[] = {{0, -0.1f},        {0.008f, -0.098f}, {0.0135f, -0.091f}, {0.0165f, -0.075f},
                              {0.0185f, -0.05f}, {0.019f, -0.025f}, {0.018f, -0.008f},  {0, 0}};
    model.Add(shapes::Lathe(head, 32), {.scale = {1, 1, 1.15f}, .color = design.body});
    model.Add(shapes::Lathe(handle),
              {.position = {0.002f, -0.014f, -0.004f}, .angles = {48, 0, 0}, .color = design.body});
    model.Add(shapes::Cylinder(0.03f, 0.002f, 32), {.scale = {1, 1, 1.15f}, .color = design.plate});
}

void AddControls(MeshBuilder& model, const Design& design) {
    const auto add = [&](const MeshData& shape, Vector3 position, Vector3 angles = {}) {
        model.Add(shape, {.position = position, .angles = angles, .color = design.buttons});
    };
    add(shapes::Cylinder(0.003f, 0.012f), {0.009f, 0.005f, 0.011f});
    add(shapes::Cylinder(0.007f, 0.003f), {0.009f, 0.011f, 0.011f});
    add(shapes::Torus(0.007f, 0.0018f, 20), {0.009f, 0.0115f, 0.011f});
    add(shapes::Cylinder(0.005f, 0.005f), {-0.013f, 0.001f, 0.006f});
    add(shapes::Cylinder(0.005f, 0.005f), {-0.005f, 0.001f, -0.009f});
    add(shapes::Cylinder(0.003f, 0.003f), {0.012f, 0.001f, -0.014f});
    add(shapes::RoundedBox({0.018f, 0.022f, 0.009f}, 0.004f), {0, -0.025f, 0.024f}, {25, 0, 0});
    // The side button has the same tilt of 48 degrees as the handle, so that it lies along it.
    add(shapes::RoundedBox({0.008f, 0.022f, 0.014f}, 0.003f), {-0.015f, -0.038f, -0.024f}, {48, 0, 0});
}

void AddRing(MeshBuilder& model, const Design& design) {
    if (design.ring == TrackingRing::None) return;
    const bool isAbove = design.ring == TrackingRing::Above;
    // The scale of 3 on y draws the thin round tube out into a band.
    model.Add(shapes::Torus(0.042f, 0.003f, 40),
              {.position = isAbove ? Vector3(0, 0.022f, 0.006f) : Vector3(0.012f, -0.036f, 0.012f),
               .angles = {isAbove ? 50 : 75, 0, 0},
               .scale = {1, 3, 1},
               .color = design.body});
}

}  // namespace

std::shared_ptr<Mesh> MakeControllerModel(std::string_view headsetModel, Side side) {
    const Design* match = std::ranges::find(Designs, headsetModel, &Design::model);
    const Design& design = match == std::end(Designs) ? Designs[0] : *match;

    MeshBuilder right;
    AddBody(right, design);
    AddControls(right, design);
    AddRing(right, design);
    // Negating x mirrors the parts that are off centre: the stick at x = 0.009 comes to lie at
    // -0.009 on the left.
    return MeshBuilder().Add(right.Data(), {.scale = {side == Side::Right ? 1 : -1, 1, 1}}).Build();
}

}  // namespace RidizuZO
