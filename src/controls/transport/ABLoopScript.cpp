/*
 * Drives the three buttons of the A-B loop. ProgressBarEvent holds the loop's state; a click
 * changes it there, and Refresh then reads it back and sets all three buttons from it. Whoever
 * changes the loop elsewhere has to cause a Refresh, as nothing here polls.
 */
#include "controls/transport/ABLoopScript.h"

#include "controls/CurrentMedia.h"
#include "controls/bases/RowLook.h"
#include "controls/transport/ProgressBarEvent.h"
#include "foundation/ActionManager.h"

namespace RidizuZO {

void ABLoopScript::Awake() {
    _buttonA->OnButtonClicked.Subscribe(this, [this] {
        ProgressBarEvent::Singleton()->UpdateABLoopButtonA();
        Refresh();
    });
    _buttonB->OnButtonClicked.Subscribe(this, [this] {
        ProgressBarEvent::Singleton()->UpdateABLoopButtonB();
        Refresh();
    });
    _buttonClear->OnButtonClicked.Subscribe(this, &ABLoopScript::Reset);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &ABLoopScript::Reset);
}

void ABLoopScript::Reset() {
    ProgressBarEvent::Singleton()->UpdateABLoopButtonClear();
    Refresh();
}

void ABLoopScript::Refresh() {
    using enum ProgressBarEvent::ABLoopStatus;
    const auto status = ProgressBarEvent::Singleton()->CurABLoopStatus();
    // A loop needs a medium that plays over time, and a user who may control it.
    const bool isUsable = CurrentMedia::Record() && !CurrentMedia::IsPicture() && CurrentMedia::CanChangeOrder();

    // A mark that is set stays lit, and takes no more clicks.
    const auto show = [&](SpriteButton& button, bool isOffered, bool isSet) {
        button.SetIsSelected(isSet);
        button.SetDisabled(!isUsable || !isOffered);
        button.SetEnabled(!button.IsDisabled() && !isSet);
    };
    // In WaitB, for example, A is lit and takes no clicks, while B and clear are unlit and can be
    // pressed.
    show(*_buttonA, true, status != WaitA);
    show(*_buttonB, status != WaitA, status == Looping);
    show(*_buttonClear, status != WaitA, false);
    SetRowLook(Object(), isUsable);
}

}  // namespace RidizuZO
