#pragma once

#include "platform/scene/Component.h"

namespace RidizuZO {

class SpriteButton;
class ZorVixInputField;
class FriendsScrollView;

/// The name search of the Friends tab: the list narrows with every key, whatever the letter case, and the clear
/// button or Back empties it. Main thread.
class FriendsSearchScript final : public platform::Component {
public:
    FriendsSearchScript(ZorVixInputField& field, SpriteButton& clear, FriendsScrollView& friends)
        : _field(field), _clear(clear), _friends(friends) {}

    void OnCancel();

private:
    void Awake() override;
    void OnDisable() override { OnCancel(); }
    void OnTextChanged(const std::string& text);

    platform::Ref<ZorVixInputField> _field;
    platform::Ref<SpriteButton> _clear;
    platform::Ref<FriendsScrollView> _friends;
};

}  // namespace RidizuZO
