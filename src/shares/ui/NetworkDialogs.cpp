/*
 * Builds the dialogs of the network column once, hidden, and lets events of NetworkUIManager open
 * and close them. The buttons call back into NetworkUIManager rather than touch the dialog, so
 * after the build its visibility follows OnAccessDeniedChanged. The two menu entries at the end
 * act on the server that NetworkManager holds as current.
 */
#include "shares/ui/NetworkDialogs.h"

#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/ui/SMBLoginManager.h"
#include "shares/webdav/WebDavLoginScript.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

/// Shows the access-denied dialog while the network interface asks for it. It lives on the column, which is active
/// while the dialog is not.
class NetworkAccessDenied final : public Component {
public:
    explicit NetworkAccessDenied(SceneObject& dialog) : _dialog(dialog) {}

private:
    void Awake() override {
        NetworkUIManager::OnAccessDeniedChanged.Subscribe(this, [this](bool show) {
            if (_dialog) _dialog->SetActive(show);
        });
    }

    Ref<SceneObject> _dialog;
};

}  // namespace

void BuildNetworkDialogs(SceneObject& browser) {
    SceneObject& root = Area(browser, "NetworkAccessDenied");
    const DialogParts dialog = AsDialog(root, "Network Access Denied Title"_term);
    Paragraph(dialog.body, "Text", "Network Access Denied Text"_term);
    OnClick(TextButton(dialog.buttons, "SMBAccessDeniedCancel", "Browser Cancel"_term),
            [] { NetworkUIManager::HideNetworkAccessDeniedUI(); });
    OnClick(TextButton(dialog.buttons, "SMBAccessDeniedSure", "Browser Switch Account"_term, {},
                       {.style = ButtonStyle::Primary}),
            [] { NetworkUIManager::SwitchAccount(); });
    root.SetActive(false);
    browser.Add<NetworkAccessDenied>(root);
    BuildSMBLoginHost(browser);
    BuildWebDavLoginPanel(browser);
}

void SwitchSmbAccount() {
    // Set before the panel opens: its login and cancel paths both read this type, and under
    // ManualSwitching an OK is counted as an account switch.
    NetworkUIManager::SMBSwitchingType = SwitchingAccountType::ManualSwitching;
    NetworkUIManager::ShowSMBLoginUI(false);
}

void SignOutOfServer() {
    const DevicePtr device = NetworkManager::Singleton()->CurDeviceInfo();
    // A device without login fields has nothing to clear and is only left. Otherwise the login
    // goes from both the stored row and the record in memory, since either one could supply it
    // again.
    if (const auto login = RecordCast<LoginFields>(device)) {
        DataBaseManager::Singleton()->ClearCredential(device->PathOrUrl);
        login->Username.reset();
        login->Password.reset();
    }
    LogHelper::Debug("Channel Network Server Disconnect");
    NetworkUIManager::BackToDeviceInterface();
    if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
}

}  // namespace RidizuZO
