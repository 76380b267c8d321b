#pragma once

#include "platform/core/Maths.h"

/// Where InterfaceAnimation puts the panels, in units of the player canvas. Heights are anchored positions.
namespace RidizuZO::layout {

inline constexpr float SlideSeconds = 0.3f;

/// Every slide ends this much higher in the front row, where the stage would cut into the panels.
inline constexpr float FrontSeatLift = 50;

struct Offsets {
    platform::Vector2 min;
    platform::Vector2 max;
};

// The file browser.
inline const Offsets BrowserAtHome{{109, 640}, {-109, -160}};
inline const Offsets BrowserInPlay{{109, 690}, {-109, -108}};
inline constexpr float BrowserHomeY = 240;
inline constexpr float BrowserHiddenY = 740;
inline constexpr float BrowserShownY = 280;
inline constexpr float BrowserShownZ = -320;
inline constexpr float BrowserShownScale = 0.7f;

// The play panel, which makes way for the other two.
inline constexpr float PlayPanelY = -100;
inline constexpr float PlayPanelUnderBrowserY = -410;
inline constexpr float PlayPanelUnderSceneSelectY = -326;

// The scene menu.
inline constexpr float SceneSelectCreatedY = 518;
inline constexpr float SceneSelectHiddenY = 470;
inline constexpr float SceneSelectShownY = 240;

/// The global settings bar goes from under the browser to under the play panel and back.
struct BarPlace {
    float y;
    float width;
};
inline constexpr BarPlace BarAtHome{-440, 220};
inline constexpr BarPlace BarInPlay{-210, 176};

}  // namespace RidizuZO::layout
