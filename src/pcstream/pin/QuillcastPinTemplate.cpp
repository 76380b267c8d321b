#include "pcstream/pin/QuillcastPinTemplate.h"

#include "pcstream/pin/FindFriendFrameItem.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

using Pin = QuillcastEnterPinScript;

constexpr float PanelWidth = 520;
constexpr int Digits = 4;
const Place KeyPlace{.size = {Fill, theme::RowHeight}};

void DigitKey(SceneObject& row, int digit) {
    SpriteButton& key = TextButton(row, fmt::format("PinKey{}", digit), std::to_string(digit), KeyPlace,
                                   {.repeats = true, .audio = ButtonAudioType::Keyboard});
    OnClick(key, [digit] { Pin::Singleton()->OnVRKeyboardButtonDown(std::to_string(digit)); });
}

void BuildFrames(SceneObject& body, Pin::Slots& slots) {
    SceneObject& row = Row(body, "Frames", {}, {.align = Anchor::Center});
    for (int i = 0; i < Digits; ++i) {
        Image& well = Box(row, fmt::format("Frame{}", i), {.size = {theme::RowHeight, theme::TargetLarge}},
                          {.color = theme::Sunken});
        Text& digit = Label(well, "Digit", {}, Whole, {.style = theme::Display, .align = TextAlign::Center});
        auto& frame = well.Object().Add<FindFriendFrameItem>(
            FindFriendFrameItem::Slots{.inputText = digit, .inputBackground = well});
        frame.normalColor = theme::Sunken;
        frame.selectColor = theme::AccentDark;
        slots.enterPinFrameItemList.emplace_back(frame);
    }
}

void BuildKeys(SceneObject& body) {
    const Flow tight{.gap = theme::GapSmall};
    SceneObject& keys = Column(body, "Keys", {}, tight);
    for (int first : {1, 4, 7}) {
        SceneObject& row = Row(keys, "Row", {}, tight);
        for (int digit = first; digit < first + 3; ++digit) DigitKey(row, digit);
    }
    SceneObject& last = Row(keys, "Row", {}, tight);
    Area(last, "Blank", KeyPlace);
    DigitKey(last, 0);
    SpriteButton& erase = TextButton(
        last, "PinBackSpace", {}, KeyPlace,
        {.style = ButtonStyle::Ghost, .icon = "backspace"_icon, .repeats = true, .audio = ButtonAudioType::Backspace});
    OnClick(erase, [] { Pin::Singleton()->OnBackspaceKeyClick(); });
}

}  // namespace

void BuildQuillcastPinUI(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Quillcast Pin UI Title"_term, PanelWidth);
    Locate(root, {.size = theme::HomeSize, .offset = {0, layout::BrowserHomeY}});

    Pin::Slots slots;
    Paragraph(dialog.body, "Hint", "Quillcast Pin UI Hint"_term, theme::Detail);
    BuildFrames(dialog.body, slots);
    BuildKeys(dialog.body);

    slots.cancelButton = TextButton(dialog.buttons, "QuillcastPinCancel", "Quillcast Pin UI Cancel"_term,
                                    {.size = {Fill}}, {.audio = ButtonAudioType::Close});
    SpriteButton& resend = TextButton(dialog.buttons, "QuillcastPinResend", "Quillcast Pin UI Resend"_term,
                                      {.size = {Fill}}, {.style = ButtonStyle::Primary});
    slots.sureButton = resend;
    if (SceneObject* caption = resend.Object().Find("Label")) slots.sureText = *caption;
    slots.loadingImage = Spinner(resend.Object(), "Loading", {.size = {theme::IconSize, theme::IconSize}}).Object();
    slots.loadingImage->SetActive(false);

    root.Add<Pin>(std::move(slots));
}

}  // namespace RidizuZO
