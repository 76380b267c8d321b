/*
 * Builds the PIN pad's objects and collects in `Slots` the ones that its logic must update later.
 * The root stays inactive during the build, and the `FileHiderPwdManager` is added last with the
 * finished slots. Keys and OK are wired before that component exists, so their handlers look it up
 * through `Singleton` when clicked.
 */
#include "media/pin/PinPadTemplate.h"

#include "media/pin/FileHiderPwdManager.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/CancelLoginScript.h"

namespace RidizuZO {
namespace {

using Pad = FileHiderPwdManager;

constexpr float PadWidth = 520;
const Place KeyPlace{.size = {Fill, theme::RowHeight}};

SpriteButton& AsKey(SpriteButton& button, NumberType key) {
    return OnClick(button, [key] { Pad::Singleton()->InputKeyItem(key); });
}

// The cast relies on the enum values 0 to 9 being the digits, as `InputKeyItem` turns them back
// into text.
void DigitKey(SceneObject& row, int digit) {
    SpriteButton& button = TextButton(row, fmt::format("PinKey{}", digit), std::to_string(digit), KeyPlace,
                                      {.repeats = true, .audio = ButtonAudioType::Keyboard});
    AsKey(button, static_cast<NumberType>(digit));
}

SpriteButton& EraseKey(SceneObject& row, std::string name, IconName icon, NumberType key) {
    return AsKey(
        TextButton(row, std::move(name), {}, KeyPlace,
                   {.style = ButtonStyle::Ghost, .icon = icon, .repeats = true, .audio = ButtonAudioType::Backspace}),
        key);
}

void BuildEntry(SceneObject& body, Pad::Slots& slots) {
    SceneObject& entry = Row(body, "Entry", {}, {.align = Anchor::Center});
    // Filled from first to last, matching the digit positions in the entry. The lines get no
    // colour here because `SetCurPwdStr` sets it whenever the entry changes and when the pad
    // appears.
    for (Pad::Place& place : slots.places) {
        Image& well = Box(entry, "Place", {.size = {theme::RowHeight, theme::TargetLarge}}, {.color = theme::Sunken});
        place.digit = Label(well, "Digit", {}, Whole, {.style = theme::Display, .align = TextAlign::Center});
        place.line =
            Box(well, "Line", {.size = {Fill, 2 * theme::Hairline}, .anchor = Anchor::Bottom, .margin = theme::Gap},
                {.radius = theme::Round});
    }
}

void BuildKeys(SceneObject& body, Pad::Slots& slots) {
    const Flow tight{.gap = theme::GapSmall};
    SceneObject& keys = Column(body, "Keys", {}, tight);
    // Each number starts a row of three: 4 gives 4, 5 and 6. The last row holds clear, 0 and
    // backspace.
    for (int first : {1, 4, 7}) {
        SceneObject& row = Row(keys, "Row", {}, tight);
        for (int digit = first; digit < first + 3; ++digit) DigitKey(row, digit);
    }
    SceneObject& last = Row(keys, "Row", {}, tight);
    slots.clear = EraseKey(last, "PinClear", theme::icons::Close, NumberType::Clear);
    DigitKey(last, 0);
    slots.backSpace = EraseKey(last, "PinBackSpace", "backspace"_icon, NumberType::BackSpace);
}

}  // namespace

void BuildFileHiderPwdRoot(SceneObject& root) {
    // Comes first so that the pad's `OnEnable`, which writes to the slots, waits until the pad is
    // opened.
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, {}, PadWidth);
    Locate(root, {.size = theme::HomeSize, .offset = {0, layout::BrowserHomeY}});

    // The title shakes, so it lies in an area of its own and not in the dialog's column.
    Pad::Slots slots;
    SceneObject& heading = Area(dialog.body, "Heading", {.size = {Fill, theme::TargetSmall}});
    slots.title =
        Label(heading, "Title", {}, Whole, {.style = theme::Title, .align = TextAlign::Center, .shrinks = true});
    slots.hint = Label(dialog.body, "Hint", {}, {.size = {Fill}},
                       {.style = theme::Detail, .align = TextAlign::Center, .lines = AnyLines});
    BuildEntry(dialog.body, slots);
    BuildKeys(dialog.body, slots);

    TextButton(dialog.buttons, "PinCancel", "Pin Pad Cancel"_term, {.size = {Fill}}, {.audio = ButtonAudioType::Close})
        .Object()
        .Add<CancelLoginScript>();
    // Kept in the slots because `SetCurPwdStr` disables it for a partial entry. Cancel is not
    // kept, since the pad's logic never changes it.
    slots.ok =
        TextButton(dialog.buttons, "PinOK", "Pin Pad OK"_term, {.size = {Fill}}, {.style = ButtonStyle::Primary});
    OnClick(*slots.ok, [] { Pad::Singleton()->OnPwdOKButtonClicked(); });

    // The slots are moved away here, so each must be filled by now: the pad uses them without
    // checking.
    root.Add<Pad>(std::move(slots));
}

}  // namespace RidizuZO
