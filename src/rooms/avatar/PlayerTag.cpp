#include "rooms/avatar/PlayerTag.h"

#include "platform/ui/graphics/Canvas.h"
#include "shell/theme/Builders.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/AutoAddRaycaster.h"

namespace RidizuZO {

PlayerTagParts BuildPlayerTag(SceneObject& tag) {
    // A tag is seen from one to three metres: a third of the interface's scale keeps its text above a degree there.
    tag.Add<Canvas>(Canvas::Options{.isDepthTested = true});
    tag.Add<AutoAddRaycaster>();
    tag.SetLocalScale(Vector3(theme::CanvasScale * 0.35f));

    SceneObject& plate = Panel(tag, "Plate", {.size = {Fit, Fit}, .anchor = Anchor::Center}, PanelKind::Floating);
    AsRow(plate, {.gap = theme::Gap, .padding = {8, 8, 24, 8}, .align = Anchor::Center});
    SpriteButton& speaking = IconButton(plate, "SpeakingButton", playertag::NormalIcon, {.size = {theme::Target}},
                                        {.selection = Selection::Keeps});
    Image& icon = *speaking.Object().Find("Icon")->Get<Image>();
    Text& name = Label(plate, "PlayerName", {}, {}, {.style = theme::Body});
    return {name, speaking, icon};
}

}  // namespace RidizuZO
