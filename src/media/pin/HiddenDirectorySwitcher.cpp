/*
 * Connects the settings switch to the visibility of hidden folders. A click either changes the
 * setting directly or opens the PIN pad, and the switch moves when the change event arrives, so
 * cancelling the pad leaves it as it was.
 */
#include "media/pin/HiddenDirectorySwitcher.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/pin/PinPadTemplate.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/PopupAnimation.h"

namespace RidizuZO {

void HiddenDirectorySwitcher::Awake() {
    GlobalSliderSwitcher::Awake();
    ActionManager::OnShowHiddenFileChanged.Subscribe(this, &HiddenDirectorySwitcher::OnShowHiddenFileChanged);
}

void HiddenDirectorySwitcher::OnButtonClicked() {
    ChannelScrollViewManager& channels = *ChannelScrollViewManager::Singleton();
    // Showing needs no pad while there is no PIN. Withholding does open it, as that is where a PIN
    // is set.
    if (!channels.ShowHiddenFile() && !PlayerPrefsSetting::HasHiddenFilePassword()) {
        return channels.SetShowHiddenFile(true);
    }
    // Built once under the canvas and reused; the pad works out its purpose anew each time it is
    // enabled.
    if (!_pinPad) {
        SceneObject& canvas = *InterfaceAnimation::Singleton()->Object().Parent();
        _pinPad = canvas.AddChild("LoginCodeRoot", BuildFileHiderPwdRoot).Require<PopupAnimation>();
    }
    _pinPad->PopAnimation();
}

void HiddenDirectorySwitcher::GetSwitcherValue() {
    _switcherValue = ChannelScrollViewManager::Singleton()->ShowHiddenFile();
}

void HiddenDirectorySwitcher::OnShowHiddenFileChanged() {
    // The value is refreshed first, since the display and the query below depend on it. The
    // shortcut channel is shown just when the query finds a folder.
    GetSwitcherValue();
    ShowSwitcherValue(true);

    const RecordList pinned =
        DataBaseManager::Singleton()->GetAllDirectoryByColumn(DBDirectoryTableColumn::ShortCutFile, true, IsOn());
    ChannelScrollViewManager::Singleton()->IsShowShortCutChannel(!pinned.empty());
}

}  // namespace RidizuZO
