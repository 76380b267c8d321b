/*
 * Turns pointer and focus flags into the frame's look, and works out the size the field asks for.
 * Each pointer handler sets its flag and calls UpdateSelectionState, which ranks the flags into
 * one state. DoStateTransition may override that state, keeps it in _shownState and paints the
 * frame with the colours from LookOf. The size methods stand apart from this and add the space
 * around the text to the text's own size.
 */
#include "textentry/field/ZorVixInputField.h"

#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shell/theme/Theme.h"

// The frame's looks as the pointer and the focus change, and the size that the field asks of the layout.

namespace RidizuZO {
namespace {

using State = ZorVixInputField::SelectionState;

struct FrameLook {
    Color fill;
    Color border;
};

// Highlighted and Selected differ from the default look in the border alone; Pressed changes the
// fill as well, and Disabled is the default look at half alpha.
FrameLook LookOf(State state) {
    switch (state) {
        case State::Highlighted: return {theme::Sunken, theme::Hover};
        case State::Pressed: return {theme::Surface, theme::AccentPressed};
        case State::Selected: return {theme::Sunken, theme::Accent};
        case State::Disabled: return {theme::Sunken.WithAlpha(0.5f), theme::Outline.WithAlpha(0.5f)};
        default: return {theme::Sunken, theme::Outline};
    }
}

constexpr float FadeSeconds = 0.1f;

}  // namespace

void ZorVixInputField::OnPointerEnter(const PointerEvent&) {
    _isPointerInside = true;
    UpdateSelectionState();
}

void ZorVixInputField::OnPointerExit(const PointerEvent&) {
    _isPointerInside = false;
    UpdateSelectionState();
}

void ZorVixInputField::OnPointerUp(const PointerEvent&) {
    _isPointerDown = false;
    UpdateSelectionState();
}

// The order of the tests is the ranking: a field that is held and also under the pointer shows
// Pressed, not Highlighted. A field waiting to activate on its next update already counts as
// Selected.
void ZorVixInputField::UpdateSelectionState(bool instant) {
    State state = State::Normal;
    if (!IsActiveAndEnabled()) {
        state = State::Disabled;
    } else if (_isPointerDown) {
        state = State::Pressed;
    } else if (_allowInput || _shouldActivateNextUpdate) {
        state = State::Selected;
    } else if (_isPointerInside) {
        state = State::Highlighted;
    }
    DoStateTransition(state, instant);
}

void ZorVixInputField::DoStateTransition(SelectionState state, bool instant) {
    // A field shows pressed while it is held; once it has been, it stays selected while it is being typed into,
    // wherever the pointer goes: on the headset the keys are pointed at, and so the field is left at every key.
    if (state == SelectionState::Pressed) {
        _hasDoneFocusTransition = true;
    } else if (_hasDoneFocusTransition) {
        state = SelectionState::Selected;
    }
    // An unchanged state is not painted again, so no second fade starts; instant forces the paint.
    // After a press, for example, leaving the field asks for Normal, becomes Selected above and
    // stops here if Selected is already shown.
    if (state == _shownState && !instant) return;
    _shownState = state;
    auto* frame = Object().Get<platform::Image>();
    if (!frame) return;
    const FrameLook look = LookOf(state);
    if (const auto* shape = std::get_if<BoxShape>(&frame->GetSprite())) {
        // The sprite is only readable through this pointer, so a copy takes the new border and
        // replaces it. The border therefore changes at once while the fill may fade; a sprite that
        // is not a BoxShape gets the fill alone.
        BoxShape bordered = *shape;
        bordered.borderColor = look.border;
        frame->SetSprite(bordered);
    }
    if (instant) {
        frame->SetColor(look.fill);
    } else {
        TweenColor(*frame, look.fill, FadeSeconds);
    }
}

float ZorVixInputField::ContentSize(platform::Axis axis) const {
    return axis == platform::Horizontal ? preferredWidth() : preferredHeight();
}

float ZorVixInputField::preferredWidth() const {
    if (!_parts.textComponent || !_parts.textViewport) return 0;
    const auto* group = Object().Get<platform::LayoutGroup>();
    const float padding = group ? group->Padding().left + group->Padding().right : 0;
    const platform::RectTransform& viewport = *_parts.textViewport;
    // The offsets add the viewport's insets: with padding 4 and 4, OffsetMin().x 10, OffsetMax().x
    // -10 and text 200 wide, the result is 8 + 10 + 10 + 200 = 228.
    return padding + viewport.OffsetMin().x - viewport.OffsetMax().x +
           _parts.textComponent->ContentSize(platform::Horizontal);
}

float ZorVixInputField::preferredHeight() const {
    if (!_parts.textComponent || !_parts.textViewport) return 0;
    const auto* group = Object().Get<platform::LayoutGroup>();
    const float padding = group ? group->Padding().top + group->Padding().bottom : 0;
    const platform::RectTransform& viewport = *_parts.textViewport;
    return padding + viewport.OffsetMin().y - viewport.OffsetMax().y +
           _parts.textComponent->ContentSize(platform::Vertical);
}

}  // namespace RidizuZO
