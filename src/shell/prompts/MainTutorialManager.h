#pragma once

#include "foundation/SceneSingleton.h"
#include "platform/core/Event.h"

namespace RidizuZO {

/// Exists while there are start-up prompts to show, so `Singleton()` is null for most of a run. Main thread.
class MainTutorialManager final : public SceneSingleton<MainTutorialManager> {
public:
    /// Whether a prompt is on show. False when there is no manager.
    static bool IsTutorialing() { return Singleton() && Singleton()->_isTutorialing; }
    /// Raised with false after the last prompt.
    static inline Event<bool> IsTutorialChanged;

private:
    bool _isTutorialing = false;
};

}  // namespace RidizuZO
