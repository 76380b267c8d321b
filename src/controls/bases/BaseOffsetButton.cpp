#include "controls/bases/BaseOffsetButton.h"

#include "foundation/ActionManager.h"

namespace RidizuZO {

void BaseOffsetButton::Awake() {
    SpriteButtonBehaviour::Awake();
    if (!IsResetButton()) return;
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &BaseOffsetButton::ClearOffset);
    SetUIAndVideoOffset(GetCurVideoOffset());
}

void BaseOffsetButton::OnButtonClicked() {
    // Whole milliseconds, so that steps there and back end at 0 and not at "-0.0s".
    SetUIAndVideoOffset(IsResetButton() ? 0 : float(RoundToInt((GetCurVideoOffset() + _offset) * 1000)) / 1000);
}

void BaseOffsetButton::SetUIAndVideoOffset(float value) {
    _curOffsetText->SetText(fmt::format("{:.1f}s", value));
    SetCurVideoOffset(value);
}

}  // namespace RidizuZO
