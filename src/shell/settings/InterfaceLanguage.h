#pragma once

#include <array>

#include "foundation/Prelude.h"
#include "platform/ui/text/Localization.h"

namespace RidizuZO {

/// Translates the interface. A number that is no language, as a damaged setting may hold, gives English. Main thread.
inline void ApplyInterfaceLanguage(Language language) {
    constexpr std::array Tables{"en", "zh-Hans", "zh-Hant", "ko", "ja", "de", "fr", "es", "ru"};
    localization::SetLanguage(Tables[IsEnumMember(language) ? fmt::underlying(language) : 0]);
}

}  // namespace RidizuZO
