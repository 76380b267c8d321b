#pragma once

#include "shell/widgets/TipsManager.h"

namespace RidizuZO::rooms {

/// The rooms' tips: errors by default, for 2 s. Nothing shows where there is no toast, as in a test of the manager.
inline void ShowTip(const Caption& text, TipsManager::TipLevel level = TipsManager::TipLevel::Error,
                    const std::optional<std::string>& errorCode = std::nullopt) {
    if (auto* tips = TipsManager::Singleton()) tips->ShowTips(text, level, errorCode, 2);
}

}  // namespace RidizuZO::rooms
