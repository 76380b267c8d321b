#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

class HandUICollider;
class UIAnimations;

/// A button on a palm. It rises and shows its tip as a fingertip comes near, and fires when one has rested on it for
/// half a second, which a ring counts.
class HandUIActionListener final : public Component {
public:
    enum class Kind {
        Plain,
        Held,  ///< Acts from firing until the finger leaves.
        Lock,  ///< Its colour shows the hand lock, and not the touch.
    };

    struct Slots {
        Ref<Image> background;
        Ref<Image> icon;
        Ref<Image> processCircle;
        Ref<HandUICollider> outside;
        Ref<HandUICollider> inside;
        Ref<UIAnimations> tip;  ///< It may have none.
        Ref<Text> tipText;
    };

    HandUIActionListener(Kind kind, Slots slots) : _kind(kind), _slots(std::move(slots)) {}

    Event<> OnButtonClicked;
    /// When the finger leaves a held button, or it is hidden.
    Event<> OnButtonUp;

    Image& IconImage() const { return *_slots.icon; }
    Text& TipText() const { return *_slots.tipText; }
    void ChangeLockColor(bool isLocked);

private:
    void Awake() override;
    void OnDisable() override;

    void SetRaised(bool isRaised);
    void SetTouched(bool isTouched, float seconds);
    Routine Fill();

    Kind _kind;
    Slots _slots;
    RoutineHandle _touchingCoroutine;
};

}  // namespace RidizuZO
