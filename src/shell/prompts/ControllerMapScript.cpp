/*
 * Opens a dialog that lists the playback controls with a small picture of each, and fades it in
 * and out. The dialog is built anew on each click, so it follows the device and stick setting of
 * that moment. Its button and Back both end in Close.
 */
#include "shell/prompts/ControllerMapScript.h"

#include "foundation/ActionManager.h"
#include "foundation/helpers/SceneObjects.h"
#include "shell/prompts/ControlGuide.h"
#include "shell/theme/Controls.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float MapWidth = 1000;
constexpr float PictureSize = 104;
constexpr float DrawingSize = 280;

void BuildControllerMap(SceneObject& map) {
    Locate(map, {.floats = true});
    const DialogParts dialog = AsDialog(map, "Controller Map"_term, MapWidth);
    const GuideDevice device = DeviceInUse();
    for (const GuideEntry& entry : PlaybackGuide(device)) {
        auto& row = Row(dialog.body, "Mapping", {}, {.gap = theme::GapLarge});
        auto& picture = Area(Box(row, "Picture", {.size = Vector2(PictureSize)}, {.color = theme::Sunken}), "Drawing");
        // DrawDevice works in an area of 280 units, so the drawing is scaled by 104 / 280, about
        // 0.37, to fit its box.
        picture.SetLocalScale(PictureSize / DrawingSize);
        DrawDevice(picture, device, entry.part);

        auto& words = Column(row, "Words", {}, {.gap = 0});
        Paragraph(words, "Control", entry.control, theme::Strong);
        Paragraph(words, "Effect", entry.effect, theme::Detail);
    }
    TextButton(dialog.buttons, "ControllerMapClose", "Tutorials OK"_term, {.size = {176}},
               {.style = ButtonStyle::Primary});
}

}  // namespace

void ControllerMapScript::OnButtonClicked() {
    ZorvixEventTrackManager::UploadEventWithoutValue("open_controller_guide");
    _controllerMapObj = _host->AddChild("controllerMap", BuildControllerMap);
    // The close button is looked up by type, so another SpriteButton placed ahead of it in the map
    // could be taken for it.
    _controllerMapObj->GetInChildren<SpriteButton>()->OnButtonClicked.Subscribe(this, &ControllerMapScript::Close);
    ActionManager::OnBackButtonDown.Subscribe(this, &ControllerMapScript::Close);
    HelperScript::SetActiveWithAnimation(*_controllerMapObj, FadeSeconds);
}

void ControllerMapScript::OnDisable() {
    // There is no fade here: the map sits under the host, not under this button, and would
    // otherwise stay behind.
    if (_controllerMapObj) _controllerMapObj->Destroy();
}

bool ControllerMapScript::Close() {
    // The reference is emptied before the fade starts. A second Close during the fade then gives
    // false, and OnDisable leaves the fading map to the callback that destroys it.
    SceneObject* map = std::exchange(_controllerMapObj, nullptr).Get();
    if (map) HelperScript::SetDisActiveWithAnimation(*map, FadeSeconds, [map] { map->Destroy(); });
    return map != nullptr;
}

}  // namespace RidizuZO
