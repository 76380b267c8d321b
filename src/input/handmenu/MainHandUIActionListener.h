#pragma once

#include "foundation/Prelude.h"
#include "platform/headset/InputState.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

class HandUIActionListener;

/// The menu that a palm shows during a film, for the other hand's finger. Its first level is the transport and a
/// button that opens the second: recentre, home and the hand lock.
class MainHandUIActionListener final : public Component {
public:
    struct Slots {
        using Button = Ref<HandUIActionListener>;
        Button play, forward, backward, firstLevel, recenter, home, lock;
        Ref<SceneObject> level2Menu;
    };

    explicit MainHandUIActionListener(Slots slots) : _slots(std::move(slots)) {}

    bool IsSecondLevelOpen() const { return _slots.level2Menu->IsActiveSelf(); }
    void OperateSecondLevelMenu();

private:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void BindButtons();
    void UpdateImage(VideoplayerState state);
    void SetLockState(bool isLocked);

    Slots _slots;
};

/// The template of a palm's menu, with a canvas of its own, for a child of that hand's wrist.
void BuildHandMenu(SceneObject& menu, Side side);

}  // namespace RidizuZO
