#pragma once

#include "platform/ui/text/Caption.h"
#include "shell/theme/Controls.h"

/// The measures of the browser, and the pieces that its three columns share.
namespace RidizuZO::browser {

inline constexpr float ChannelsWidth = 288;
inline constexpr float HistoryWidth = 384;
inline const float ListsWidth = theme::HomeSize.x - ChannelsWidth - HistoryWidth - 2 * theme::Gap;
/// Each column starts with a header of this height, so that their first lines agree.
inline constexpr float HeaderHeight = 96;

/// A place in the header, at its left, middle or right.
Place InHeader(Anchor side, Extent size, float sideMargin = theme::GapLarge);
/// All that lies below a distance from the top.
Place Below(float top, float bottom = theme::Hairline);

/// A clipped, scrolling area with a scrollbar, for a `TileScrollView` to be added to.
SceneObject& ListArea(SceneObject& parent, std::string name, const Place& place);
/// Says why a list is empty. It starts inactive.
SceneObject& EmptyNotice(SceneObject& view, std::string name, IconName icon, Caption title, Caption text);
/// Dims a column and keeps the pointer from it. It starts inactive.
SceneObject& BlackMask(SceneObject& panel, std::string name);

/// A question over the whole browser. It starts inactive, and its buttons are named after it.
struct Confirmation {
    SceneObject& root;
    Text& text;
    SpriteButton& cancel;
    SpriteButton& confirm;
};
Confirmation AskToConfirm(SceneObject& browser, const std::string& name, Caption title, Caption text, Caption action);

/// Has an object wake with the browser and go inactive before it is enabled, so that the lists on it follow the library
/// from the start.
void HideOnceAwake(SceneObject& object);

// The columns. `browser` is "InterfaceDir"; dialogs are added to it.
void BuildChannels(SceneObject& panel);
void BuildLists(SceneObject& panel, SceneObject& browser);
void BuildToolbar(SceneObject& panel, SceneObject& browser);
void BuildHistory(SceneObject& panel, SceneObject& browser);

}  // namespace RidizuZO::browser
