#pragma once

#include "foundation/ActionManager.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// Gives a component the Back button while it is enabled. The one enabled last is asked first.
///
/// A subclass that overrides `OnEnable` or `OnDisable` calls the one here too.
template <class Base>
class HandlesBack : public Base {
public:
    using Base::Base;

    /// True when it has used the press; false passes it on to the panels below.
    virtual bool OnBackButtonClick() = 0;

protected:
    void OnEnable() override {
        Base::OnEnable();
        ActionManager::OnBackButtonDown.Subscribe(this, &HandlesBack::OnBackButtonClick);
    }

    void OnDisable() override {
        Base::OnDisable();
        ActionManager::OnBackButtonDown.Unsubscribe(this, &HandlesBack::OnBackButtonClick);
    }
};

using BackEventBehaviour = HandlesBack<Component>;

}  // namespace RidizuZO
