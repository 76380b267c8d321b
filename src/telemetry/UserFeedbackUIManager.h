#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Sits on the feedback form. There is none while the app has no help desk to write to.
class UserFeedbackUIManager final : public SceneSingleton<UserFeedbackUIManager> {
public:
    static bool IsAvailable() { return Singleton() != nullptr; }

    static void ShowForm() {
        if (IsAvailable()) Singleton()->Object().SetActive(true);
    }
};

}  // namespace RidizuZO
