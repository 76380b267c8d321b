#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The folder menu's entry that opens the un-pin mode. From the time it wakes, it shows that mode's bar and panel.
class UnShortcutScript final : public SpriteButtonBehaviour {
public:
    struct Slots {
        Ref<SceneObject> bar;              ///< With the un-pin and cancel buttons.
        Ref<SceneObject> unShortcutPanel;  ///< Asks for confirmation.
        Ref<SceneObject> hiddenMask;       ///< Is hidden when the mode opens. May be null.
    };

    explicit UnShortcutScript(Slots slots) : _slots(std::move(slots)) {}

private:
    void Awake() override;
    void OnButtonClicked() override;

    void OnUnShortcutStateChanged(UnShortcutState state);

    Slots _slots;
};

}  // namespace RidizuZO
