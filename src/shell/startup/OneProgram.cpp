/*
 * Claims the data folder for this process, and turns a failed claim into an exception whose text
 * names the folder.
 */
#include "shell/startup/OneProgram.h"

#include <stdexcept>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/system/Folders.h"
#include "platform/ui/text/Localization.h"
#include "shell/settings/InterfaceLanguage.h"

namespace RidizuZO {

void TakeTheDataFolder() {
    if (platform::folders::HoldData()) return;
    // Start-up applies the language much later, so the message needs it applied here.
    ApplyInterfaceLanguage(PlayerPrefsSetting::GetApplicationLanguage());
    throw std::runtime_error(platform::Translate("Tips Already Running"_term, platform::folders::Data().string()));
}

}  // namespace RidizuZO
