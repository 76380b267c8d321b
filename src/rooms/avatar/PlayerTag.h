#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

/// The name tag that floats above another member's head: their name, and a button that shows when they speak and
/// mutes them here.
struct PlayerTagParts {
    Text& name;
    SpriteButton& speakingButton;
    Image& icon;
};

namespace playertag {
/// The widest that a name may be, in canvas units; a longer one ends in "…".
inline constexpr int NameWidth = 320;
/// How far above the head the tag floats, in metres.
inline constexpr float AboveHead = 0.4f;
inline constexpr IconName NormalIcon = "mic"_icon;
inline constexpr IconName MutedIcon = "mic_off"_icon;
}  // namespace playertag

/// Fills the tag's object: a canvas of its own, readable from a few seats away.
PlayerTagParts BuildPlayerTag(SceneObject& tag);

}  // namespace RidizuZO
