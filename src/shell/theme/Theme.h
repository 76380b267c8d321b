#pragma once

#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/text/FontWeight.h"
#include "shell/widgets/SpriteButtonColorConfig.h"

/// Every colour, size and spacing of the interface. Lengths are canvas units, on a grid of 8.
///
/// Icons are named where they are used, as `"play_arrow"_icon`; those that mean the same everywhere are in `icons`.
namespace RidizuZO::theme {

// Where the interface stands. One degree is 19 units there, and a 1280×720 window shows 0.57 pixels for each unit.

inline constexpr float UnitsPerMetre = 220;
inline constexpr float CanvasScale = 1 / UnitsPerMetre;
/// The origin of the player canvas, in metres from the eyes. The home and the play interface are both on it.
inline constexpr float CanvasDistance = 5;
inline constexpr float CanvasHeight = -140 / UnitsPerMetre;
/// The file browser, whose centre is 240 above the canvas's origin, and the most that a panel over it may take.
inline const Vector2 HomeSize{1816, 800};
inline const Vector2 PlayPanelSize{1200, 200};
/// How far towards the viewer a dialog stands when it opens and when it is open.
inline constexpr float DialogClosedZ = -20;
inline constexpr float DialogOpenZ = -80;

// Surfaces, from the back to the front. Blending is linear, so translucent white looks far lighter than its alpha
// suggests: use these opaque greys instead.

inline constexpr Color Sunken = Color::Hex(0x0D0E12);   ///< A side bar, or the well of a thumbnail.
inline constexpr Color Surface = Color::Hex(0x15171C);  ///< A panel.
inline constexpr Color Raised = Color::Hex(0x20232B);   ///< A card, a menu or a dialog.
inline constexpr Color Control = Color::Hex(0x2E323D);  ///< A button at rest.
inline constexpr Color Hover = Color::Hex(0x414756);
inline constexpr Color Track = Color::Hex(0x4A5060);  ///< The empty part of a slider or a switch.
inline constexpr Color Outline = Color::Hex(0x30343F);
inline constexpr Color Scrim = Color::Hex(0x000000, 0.8f);  ///< Dims what is behind a dialog, or behind a badge.

inline constexpr Color Accent = Color::Hex(0x3672F0);
inline constexpr Color AccentHover = Color::Hex(0x548AF7);
inline constexpr Color AccentPressed = Color::Hex(0x2A5CC8);
inline constexpr Color AccentLight = Color::Hex(0x86B0FF);  ///< For text and icons on a dark surface.
inline constexpr Color AccentDark = Color::Hex(0x1F3056);   ///< Behind a selected row.
inline constexpr Color Danger = Color::Hex(0xF2555A);
inline constexpr Color Warning = Color::Hex(0xFFC14D);
inline constexpr Color Success = Color::Hex(0x4CD48A);

inline constexpr Color IconColor = Color::White();
inline constexpr Color TextBright = Color::White();
inline constexpr Color TextColor = Color::Hex(0xE2E5EB);
inline constexpr Color TextMuted = Color::Hex(0x9DA4B3);
inline constexpr Color TextDisabled = Color::Hex(0x626876);

// Spacing and sizes.

inline constexpr float GapSmall = 8;
inline constexpr float Gap = 16;
inline constexpr float GapLarge = 24;
inline constexpr float PanelPadding = 32;

inline constexpr float RadiusSmall = 8;
inline constexpr float Radius = 14;
inline constexpr float RadiusLarge = 28;
inline constexpr float Round = 10000;  ///< A pill or a disc.
inline constexpr float Hairline = 2;

/// Heights of what can be pressed. The smallest is 2.5°.
inline constexpr float TargetSmall = 48;
inline constexpr float Target = 56;
inline constexpr float TargetLarge = 80;
inline constexpr float RowHeight = 72;

inline constexpr float IconSmall = 24;
inline constexpr float IconSize = 32;
inline constexpr float IconLarge = 48;
inline constexpr float IconHuge = 96;

inline constexpr float DialogWidth = 720;
inline constexpr float PopdownWidth = 288;
inline constexpr float ScrollbarWidth = 48;  ///< What can be hit; the bar that shows is thinner.

inline const Vector2 GridTile{266, 240};
inline const Vector2 GridThumbnail{250, 160};
inline const Vector2 ListThumbnail{88, 56};

// Text.

struct TextStyle {
    float size;
    FontWeight weight;
    Color color;

    constexpr TextStyle In(Color other) const { return {size, weight, other}; }
};

inline constexpr TextStyle Display{48, FontWeight::Bold, TextBright};
inline constexpr TextStyle Title{34, FontWeight::Bold, TextBright};
inline constexpr TextStyle Heading{28, FontWeight::Bold, TextBright};
inline constexpr TextStyle Body{26, FontWeight::Regular, TextColor};
inline constexpr TextStyle Strong{26, FontWeight::Medium, TextBright};
inline constexpr TextStyle Small{22, FontWeight::Regular, TextColor};
inline constexpr TextStyle Detail{22, FontWeight::Regular, TextMuted};
inline constexpr TextStyle Tag{20, FontWeight::Medium, TextBright};

/// No label shrinks below this, which is 1°.
inline constexpr float SmallestText = 19.5f;

// Shapes.

inline constexpr BoxShape PanelShape{.radius = RadiusLarge, .border = Hairline, .borderColor = Outline};
inline constexpr BoxShape FloatingShape{.radius = 20, .border = Hairline, .borderColor = Hover, .shadow = 28};
inline constexpr BoxShape TipShape{.radius = 12, .border = Hairline, .borderColor = Track, .shadow = 16};

// Button colours: normal, hover, pressed and disabled; then the same while selected.

inline constexpr StateColors AccentStates{Accent, AccentHover, AccentPressed, Control};
inline constexpr StateColors GhostStates{Hover.WithAlpha(0), Hover, Control, Hover.WithAlpha(0)};
inline constexpr StateColors TintedStates{AccentDark, Color::Hex(0x2A4172), AccentDark, Raised};
inline constexpr StateColors BrightStates{TextBright, TextBright, TextBright, TextDisabled};
inline constexpr StateColors AccentInkStates{AccentLight, TextBright, AccentLight, TextDisabled};

/// Backgrounds.
inline constexpr SpriteButtonColorConfig FilledColors{{Control, Hover, Raised, Control.WithAlpha(0.4f)}, AccentStates};
inline constexpr SpriteButtonColorConfig PrimaryColors{AccentStates};
inline constexpr SpriteButtonColorConfig DangerColors{
    {Color::Hex(0xD23B41), Color::Hex(0xE8555A), Color::Hex(0xAB2E33), Control}};
inline constexpr SpriteButtonColorConfig GhostColors{GhostStates, AccentStates};
inline constexpr SpriteButtonColorConfig RowColors{{Control.WithAlpha(0), Control, Raised, Control.WithAlpha(0)},
                                                   TintedStates};
inline constexpr SpriteButtonColorConfig TileColors = RowColors;
inline constexpr SpriteButtonColorConfig InvisibleColors{
    {Color::Clear(), Color::Clear(), Color::Clear(), Color::Clear()}};

/// Icons and captions on those.
inline constexpr SpriteButtonColorConfig InkColors{BrightStates};
inline constexpr SpriteButtonColorConfig QuietInkColors{{TextMuted, TextBright, TextBright, TextDisabled},
                                                        BrightStates};
inline constexpr SpriteButtonColorConfig RowInkColors{{TextColor, TextBright, TextBright, TextDisabled},
                                                      AccentInkStates};

namespace icons {

inline constexpr IconName Back = "arrow_back"_icon;
inline constexpr IconName Close = "close"_icon;
inline constexpr IconName Check = "check"_icon;
inline constexpr IconName Add = "add"_icon;
inline constexpr IconName Subtract = "remove"_icon;
inline constexpr IconName Reset = "restart_alt"_icon;
inline constexpr IconName Refresh = "refresh"_icon;
inline constexpr IconName Expand = "expand_more"_icon;
inline constexpr IconName Next = "chevron_right"_icon;
inline constexpr IconName More = "more_horiz"_icon;
inline constexpr IconName Settings = "settings"_icon;
inline constexpr IconName Home = "home"_icon;
inline constexpr IconName Folder = "folder"_icon;
inline constexpr IconName Video = "movie"_icon;
inline constexpr IconName Photo = "image"_icon;
inline constexpr IconName Favourite = "favorite"_icon;
inline constexpr IconName Delete = "delete"_icon;
inline constexpr IconName Recenter = "filter_center_focus"_icon;

}  // namespace icons
}  // namespace RidizuZO::theme
