/*
 * Switches the network channel between its device list and folder page, and gives each page a
 * refresh button. The page follows the interface event, while the buttons act through the scroll
 * view manager.
 */
#include "shares/views/NetworkPanel.h"

#include "browser/FileScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "shares/NetworkManager.h"
#include "shares/views/NetworkViews.h"

namespace RidizuZO {

void NetworkPages::Awake() {
    ActionManager::OnIsDeviceInterfaceChanged.Subscribe(this, &NetworkPages::Show);
    // The event tells only of changes, so the first page is set here.
    Show(true);
}

void NetworkPages::Show(bool isDeviceInterface) {
    _devices->SetActive(isDeviceInterface);
    _folders->SetActive(!isDeviceInterface);
}

void NetworkRefreshScript::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    const auto* hub = NetworkManager::Singleton();
    if (!hub || hub->IsDeviceInterface()) return;
    auto& lists = *FileScrollViewManager::Singleton();
    // Setting the path it already has is what starts the new listing.
    lists.SetCurrentPath(ScrollViewType::NetworkDirectory,
                         lists.GetCurrentPath(ScrollViewType::NetworkDirectory).value_or(""));
}

void NetWorkDeviceRefreshButton::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    auto* view = FileScrollViewManager::Singleton()->GetFileScrollView(ScrollViewType::NetworkDevices);
    if (auto* devices = dynamic_cast<NetWorkDeviceScrollView*>(view)) devices->RefreshAllDevice();
}

}  // namespace RidizuZO
