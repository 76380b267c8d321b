#pragma once

#include "shell/theme/Builders.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/ZorvixScrollRect.h"
#include "shell/widgets/ZorvixScrollbar.h"
#include "shell/widgets/ZorvixSlider.h"

/// Builders for the things that can be pressed. They give a control its looks; what it does is a behaviour that the
/// template adds to the object returned. The name is the button's own, and must be unique in the app.
///
///     TextButton(row, "ClearCache", "Clear Cache"_term).Object().Add<ClearCacheButton>();
///     Tab(tabs, "SeatFront", "Seat Front"_term).Object().Add<SeatButton>(SeatType::Front);
///     Switch(SettingRow(page, "Sounds", "volume_up"_icon, "Sounds"_term), "SoundsSwitch").Object().Add<Sounds>();
namespace RidizuZO {

// Buttons. The icon of each is its child "Icon" and the caption its child "Text"; both follow its state.

enum class ButtonStyle {
    Filled,   ///< Grey; in the accent colour while selected.
    Ghost,    ///< No background until it is pointed at; in the accent colour while selected.
    Primary,  ///< In the accent colour: the one thing that a panel is for.
    Danger,   ///< Red: deletes or resets.
};

enum class Selection {
    None,
    Keeps,    ///< A click selects it, and only code deselects it: one of a group.
    Toggles,  ///< A click selects or deselects it.
};

struct ButtonLook {
    /// Natural: `Ghost` for an icon button, `Filled` for a text button.
    std::optional<ButtonStyle> style;
    Selection selection = Selection::None;
    /// Before the caption of a text button.
    std::optional<IconName> icon;
    /// Adds the child "Tip" that a `SpriteButtonWithTipBehaviour` shows.
    Caption tip;
    bool tipIsBelow = false;
    /// For a button that may be pressed in quick succession, such as a step or a digit.
    bool repeats = false;
    /// For a button whose click hides it or covers it.
    bool isAutoExit = false;
    ButtonAudioType audio = ButtonAudioType::Normal;
};

/// A round button. Natural size: `theme::Target`. A width alone makes it square, and the icon grows with it.
SpriteButton& IconButton(Node parent, std::string name, IconName icon, const Place& place = {},
                         const ButtonLook& look = {});

/// Natural size: as wide as its caption, and `theme::Target` tall.
SpriteButton& TextButton(Node parent, std::string name, Caption caption, const Place& place = {},
                         const ButtonLook& look = {});

/// An entry of a menu or a side bar, with its caption at the left; tinted while selected. Natural size: as wide as
/// the parent. It is a row, so that more can be added after the caption. `look.style` does not apply.
SpriteButton& MenuItem(Node parent, std::string name, Caption caption, const Place& place = {},
                       const ButtonLook& look = {});

/// A large choice with the icon above the caption, as for a projection or a cinema. By default it keeps its
/// selection; with `Selection::None` it is an action that only lights while hovered or pressed.
SpriteButton& ChoiceCard(Node parent, std::string name, IconName icon, Caption caption, const Place& place = {},
                         Selection selection = Selection::Keeps);

/// For a button of your own making: has a graphic inside it follow its state, in the given colours.
void Follow(SpriteButton& button, Graphic& graphic, const SpriteButtonColorConfig& colors = theme::InkColors);

/// For a button of your own making: adds the child "Tip".
Text& HoverTip(Node button, Caption tip, bool isBelow = false);

Image& IconOf(Node button);
Text& CaptionOf(Node button);

// One of several. Add a `GroupSpriteButtonBehaviour` to each button.

/// A dark trough for `Tab`s. Natural size: that of its tabs.
SceneObject& TabBar(Node parent, std::string name, const Place& place = {});
/// Natural size: as wide as its caption. With `Fill` the tabs share the bar equally. The current tab reads as current
/// even while it is disabled, since a click on it has nothing to do.
SpriteButton& Tab(Node bar, std::string name, Caption caption, const Place& place = {});
/// A `Tab` for a choice that may not apply: while disabled it looks so, even when it is the current one.
SpriteButton& Segment(Node bar, std::string name, Caption caption, const Place& place = {});

/// A `MenuItem` with a ring that is filled while it is selected.
SpriteButton& RadioButton(Node parent, std::string name, Caption caption, const Place& place = {});
/// A `MenuItem` with a box that is ticked while it is selected. A click toggles it.
SpriteButton& CheckBox(Node parent, std::string name, Caption caption, const Place& place = {});

// Settings.

/// A row of "Icon" and "Text". What is added to it goes to its right end.
SceneObject& SettingRow(Node parent, std::string name, std::optional<IconName> icon, Caption caption,
                        const Place& place = {});

/// An on/off switch, for a `SliderSwitcher`. Put it in a `SettingRow`.
SpriteButton& Switch(Node parent, std::string name, const Place& place = {});

/// The main button of a pop-down menu, for a `BasePopdownMenu` or a `BasePopdownMenuManager`. Its list opens over
/// everything else, downwards unless told otherwise. Natural size: `theme::PopdownWidth` by `theme::Target`.
SpriteButton& Popdown(Node parent, std::string name, const Place& place = {}, bool opensUpwards = false);

/// A slider with the children "Background" (the track, which alone takes the pointer), "Fill Area/Fill" and
/// "Handle Slide Area/Handle" (a passive button). Natural size: as long as the parent, `theme::TargetSmall` across.
ZorvixSlider& SliderBar(Node parent, std::string name, const Place& place = {}, Axis axis = Horizontal);

struct SliderRowParts {
    SceneObject& row;
    ZorvixSlider& slider;  ///< Of whole numbers.
    SpriteButton& sub;
    SpriteButton& add;
    Text& value;
};

/// A `SettingRow` that goes on with "Sub", "Slider", "Add" and "Value". Behind it lie "Background" and "Border",
/// inactive, for while it is dragged. It needs a width of about 800.
SliderRowParts SliderRow(Node parent, std::string name, std::optional<IconName> icon, Caption caption,
                         const Place& place = {});

// Scrolling.

/// Makes an object a clipped view with the child "Content", which hangs from its top, is as wide and has no height.
ZorvixScrollRect& AsScrollView(Node view);

/// Gives an object the looks of an upright scrollbar at the right edge of its parent, for the component of your
/// choice: `view.SetScrollbar(bar.Add<MyScrollbar>(AsScrollbar(bar)))`.
Scrollbar::Parts AsScrollbar(Node bar);

/// A view with a scrollbar, whose content is a column as tall as its children. Returns that column, which leaves room
/// for the bar; the view is its parent. Natural size: the whole parent.
SceneObject& ScrollColumn(Node parent, std::string name, const Place& place = {}, const Flow& flow = {});

// Dialogs.

struct DialogParts {
    SceneObject& card;
    Text& title;           ///< Inactive when it is empty.
    SceneObject& body;     ///< A column.
    SceneObject& buttons;  ///< A row, gathered at the right. The main button goes last.
};

/// Makes an object a dialog: a card in its centre that is as tall as its contents, over a sheet that keeps the pointer
/// from everything behind. It gets a `CanvasGroup` and a `PopupAnimation`, and stands at `theme::DialogOpenZ`.
DialogParts AsDialog(Node root, Caption title, float width = theme::DialogWidth);

/// A wrapping text of the parent's width, for the body of a dialog.
Text& Paragraph(Node parent, std::string name, Caption caption, const theme::TextStyle& style = theme::Body);

}  // namespace RidizuZO
