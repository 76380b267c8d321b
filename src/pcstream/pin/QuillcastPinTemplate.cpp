/*
 * Builds the dialog for typing a pairing PIN: a hint, a row of four digit frames, and the cancel
 * and resend buttons. The widgets are gathered in one `Slots` value as they are made, and the
 * script that runs the dialog is added last, when that value is complete.
 */
#include "pcstream/pin/QuillcastPinTemplate.h"

#include "pcstream/pin/FindFriendFrameItem.h"
#include "pcstream/pin/QuillcastEnterPinScript.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {
namespace {

using Pin = QuillcastEnterPinScript;

constexpr float PanelWidth = 520;
constexpr int Digits = 4;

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
        // Frames are appended in digit order, so a frame's place in this list is the index of its
        // digit.
        slots.enterPinFrameItemList.emplace_back(frame);
    }
}

}  // namespace

void BuildQuillcastPinUI(SceneObject& root) {
    // Switched off before any child exists, so the half-built panel does not show.
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Quillcast Pin UI Title"_term, PanelWidth);
    Locate(root, {.size = theme::HomeSize, .offset = {0, layout::BrowserHomeY}});

    Pin::Slots slots;
    Paragraph(dialog.body, "Hint", "Quillcast Pin UI Hint"_term, theme::Detail);
    BuildFrames(dialog.body, slots);

    slots.cancelButton = TextButton(dialog.buttons, "QuillcastPinCancel", "Quillcast Pin UI Cancel"_term,
                                    {.size = {Fill}}, {.audio = ButtonAudioType::Close});
    SpriteButton& resend = TextButton(dialog.buttons, "QuillcastPinResend", "Quillcast Pin UI Resend"_term,
                                      {.size = {Fill}}, {.style = ButtonStyle::Primary});
    // `sureButton`, `sureText` and `loadingImage` all point into this one resend button: itself,
    // its caption and its spinner.
    slots.sureButton = resend;
    if (SceneObject* caption = resend.Object().Find("Label")) slots.sureText = *caption;
    slots.loadingImage = Spinner(resend.Object(), "Loading", {.size = {theme::IconSize, theme::IconSize}}).Object();
    slots.loadingImage->SetActive(false);

    // The slots are moved into the script, so they must be filled completely before this line.
    root.Add<Pin>(std::move(slots));
}

}  // namespace RidizuZO
