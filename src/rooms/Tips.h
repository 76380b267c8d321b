#pragma once

#include "foundation/LogHelper.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO::rooms {

/// The rooms' tips: errors by default, for 2 s, each also in the log as the user reads it. Nothing shows where there
/// is no toast, as in a test of the manager.
inline void ShowTip(const Caption& text, TipsManager::TipLevel level = TipsManager::TipLevel::Error,
                    const std::optional<std::string>& errorCode = std::nullopt) {
    auto* tips = TipsManager::Singleton();
    if (!tips) return;
    LogHelper::Info("Room tip: {}", text.Resolve());
    tips->ShowTips(text, level, errorCode, 2);
}

}  // namespace RidizuZO::rooms
