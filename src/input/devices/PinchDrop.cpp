/*
 * Draws a small drop whose width and colour show how far a pinch has closed.
 */
#include "input/devices/PinchDrop.h"

#include "platform/render/MeshBuilder.h"

namespace RidizuZO {
namespace {

constexpr Color DropGray = Color::Grey(0.7f);
constexpr float SqueezedWidth = 0.4f;

std::shared_ptr<Mesh> MakeDrop() {
    // The outline stands along y with its blunt end first; the quarter turn lays the tip along z.
    const Vector2 outline[] = {{0, -0.007f},     {0.004f, -0.0057f}, {0.0065f, -0.0025f}, {0.007f, 0.001f},
                               {0.005f, 0.008f}, {0.0015f, 0.018f},  {0, 0.019f}};
    return MeshBuilder().Add(shapes::Lathe(outline, 16), {.angles = {90, 0, 0}}).Build();
}

}  // namespace

PinchDrop::PinchDrop() : MeshRenderer(MakeDrop(), Material::Lit(DropGray)) {}

void PinchDrop::Show(float openness, bool isPinched) {
    // A pinch counts as fully closed whatever the openness. Otherwise an openness of 0.5 gives a
    // width of 0.7, while the length stays the same.
    const float width = Lerp(SqueezedWidth, 1.0f, isPinched ? 0 : openness);
    Object().SetLocalScale({width, width, 1});
    material->SetColor("_Color", isPinched ? Color::White() : DropGray);
}

}  // namespace RidizuZO
