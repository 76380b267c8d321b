/*
 * Sets one frame's text and background colour and reads the text back; a missing slot is skipped,
 * and a missing text reads as empty.
 */
#include "pcstream/pin/FindFriendFrameItem.h"

namespace RidizuZO {

void FindFriendFrameItem::SetInputStatus(bool active) {
    if (_slots.inputBackground) _slots.inputBackground->SetColor(active ? selectColor : normalColor);
}

void FindFriendFrameItem::SetInputFieldText(const std::string& text) {
    if (_slots.inputText) _slots.inputText->SetText(text);
}

std::string FindFriendFrameItem::Text() const {
    return _slots.inputText ? std::string(_slots.inputText->GetText()) : std::string();
}

}  // namespace RidizuZO
