/*
 * Darkens the edge of the view with a large soft ring on its own canvas, hidden from waking until
 * ShowDraggingShade asks for it and again once the current media file changes.
 */
#include "shell/widgets/DraggingShadeScript.h"

#include "foundation/ActionManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/Canvas.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

// In units of the player canvas, and as far away: the view is clear out to 20°, and dark from 45° on.
constexpr float OuterRadius = 6000;
constexpr float ClearRadius = 750;
// Reaches to both sides of the ring's inner edge, from 400 to 1100 units. At 5 × 220 = 1100 units
// away, those are atan(400 / 1100) ≈ 20° and atan(1) = 45°.
constexpr float Softness = 350;

}  // namespace

void DraggingShadeScript::ShowDraggingShade(bool show) {
    // Hung on the camera, the shade follows the head.
    if (const Camera* head = Camera::Main(); head && show) Object().SetParent(&head->Object());
    Object().SetActive(show);
}

void DraggingShadeScript::SingletonAwake() {
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, [this] { ShowDraggingShade(false); });
    ShowDraggingShade(false);
}

void BuildDraggingShade(SceneObject& shade) {
    shade.SetLocalPosition(axis::Forward * theme::CanvasDistance);
    shade.SetLocalScale(theme::CanvasScale);
    shade.Add<Canvas>(Canvas::Options{.sortingOrder = -1});
    Size(shade, Vector2(2 * OuterRadius));
    const BoxShape ring{.radius = OuterRadius, .border = OuterRadius - ClearRadius, .isHollow = true, .blur = Softness};
    shade.Add<Image>(ring).SetColor(theme::Scrim.WithAlpha(0.95f));
    shade.Add<DraggingShadeScript>();
}

}  // namespace RidizuZO
