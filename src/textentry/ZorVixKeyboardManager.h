#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Keeps the text keyboard and the PC-key keyboard. Neither is on show, so there is none to move or hide. Main thread.
class ZorVixKeyboardManager final : public SceneSingleton<ZorVixKeyboardManager> {
public:
    /// Fades the PC-key keyboard out.
    void HideWinKeyboard(float /*seconds*/) {}

    /// Puts the text keyboard back where it was last shown.
    void SetAxisGeneratedPos() {}
};

}  // namespace RidizuZO
