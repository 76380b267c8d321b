#pragma once

#include "controls/bases/IResetInterface.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

/// The `SettingRow` of the A-B loop, which the seek bar keeps. A new medium clears the loop.
class ABLoopScript final : public Component, public IResetInterface {
public:
    ABLoopScript(SpriteButton& a, SpriteButton& b, SpriteButton& clear)
        : _buttonA(a), _buttonB(b), _buttonClear(clear) {}

    void Reset() override;

private:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

    Ref<SpriteButton> _buttonA;
    Ref<SpriteButton> _buttonB;
    Ref<SpriteButton> _buttonClear;
};

}  // namespace RidizuZO
