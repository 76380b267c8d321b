#pragma once

#include <map>

#include "shares/NetworkUIManager.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

/// The buttons of the toolbar that open a menu.
namespace RidizuZO {

/// Opens and closes its menu, and is selected while that is open. The menu has `UIAnimations` and starts inactive.
/// The YouTube channels have no use for the button, so it hides there.
class DirectorySettingButton : public SpriteButtonWithTipBehaviour {
public:
    explicit DirectorySettingButton(SceneObject& menu) : _settingMenu(menu) {}

    void ShowSettingMenu(bool show);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnButtonEntered() override;
    void OnButtonClicked() override;

    /// Asked whenever the channel, the list or the folder has changed.
    virtual bool NeedShowDirectorySetting() const;

private:
    void Refresh();

    Ref<SceneObject> _settingMenu;
};

/// Offers what can be done with the folder or list on show, and is disabled while that is nothing.
class FolderSettingButton final : public DirectorySettingButton {
public:
    enum class Entry { HideFolder, Pin, DeleteFiles, SwitchAccount, SignOut, Unpin, RemoveServers };
    /// Those that the menu has.
    using Entries = std::map<Entry, Ref<SceneObject>>;

    FolderSettingButton(SceneObject& menu, Entries entries)
        : DirectorySettingButton(menu), _childrenSettingGo(std::move(entries)) {}

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    bool NeedShowDirectorySetting() const override;

    /// Shows the entries that apply, and disables the button when there is none.
    void NeedShowChildSetting();
    Routine FollowList();

    Entries _childrenSettingGo;
};

/// On the network channel's list of servers. The entries of its menu call `AddServer`.
class AddServerScript final : public DirectorySettingButton {
public:
    using DirectorySettingButton::DirectorySettingButton;

    void AddServer(ServerKind kind);

private:
    void Awake() override;
    bool NeedShowDirectorySetting() const override;
};

}  // namespace RidizuZO
