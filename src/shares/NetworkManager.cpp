#include "shares/NetworkManager.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "library/DataBaseManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/core/Strings.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkUIManager.h"

namespace RidizuZO {
namespace {

std::string PathBelowDevice(ScrollViewType view) {
    const std::string path = FileScrollViewManager::Singleton()->GetCurrentPath(view).value_or("");
    const auto separator = path.find('\\');
    return separator == std::string::npos ? "" : path.substr(separator + 1);
}

void RecordItemId(const DevicePtr& device, const std::string& parent, const std::string& name, const std::string& id) {
    if (const auto paths = RecordCast<DlnaPathMap>(device)) {
        paths->AddDLNAPath2ItemID(parent.empty() ? name : parent + '\\' + name, id);
    }
}

void FillLogin(LoginFields& login, const std::string& deviceId, const std::string& userIfNone) {
    if (!login.Username.value_or("").empty()) return;
    const auto [user, password] = DataBaseManager::Singleton()->GetCredential(deviceId);
    login.Username = user.value_or("").empty() ? userIfNone : *user;
    login.Password = password.value_or("");
}

}  // namespace

void NetworkManager::EnterNetworkDevice(const DevicePtr& device) {
    EnterNetworkDirectory(device, device->PathOrUrl);
}

void NetworkManager::EnterNetworkDirectory(const DevicePtr& device, const std::string& folderPath,
                                           const std::string& folderUrl) {
    const bool isRoot = folderPath.empty() || (device->Is<DLNADeviceInfo>() && !strings::Contains(folderUrl, "\\"));
    EnterNetworkDirectory(device, isRoot ? device->PathOrUrl : device->PathOrUrl + '\\' + folderPath);
}

void NetworkManager::EnterNetworkDirectory(const DevicePtr& device, const std::string& currentPath) {
    if (!strings::Contains(currentPath, device->PathOrUrl)) {
        LogHelper::Warning("Try to EnterNetworkDirectory: {} while device_id: {}", currentPath, device->PathOrUrl);
        return;
    }
    _curDeviceInfo = device;
    _isDeviceInterface = false;
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::NetworkDirectory);
    FileScrollViewManager::Singleton()->SetCurrentPath(ScrollViewType::NetworkDirectory, currentPath);
    ActionManager::OnIsDeviceInterfaceChanged.Raise(false);
}

void NetworkManager::EnterQuillcastSelectPage(const DevicePtr& device) {
    if (device) _curQuillcastDevice = device;
    _isQuillcastFilesShown = false;
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void NetworkManager::EneterQuillcastFiles() {
    if (!_curQuillcastDevice) return;
    _isQuillcastFilesShown = true;
    if (const auto older = RecordCast<QuillcastServerInfo>(_curQuillcastDevice)) {
        OldQuillcastManager::Singleton()->SendConnectToServer(older);
    }
    ScrollViewManager& views = *ScrollViewManager::Singleton();
    views.SetCurrentQuillcastFileTab(QuillcastFileTab::AllFiles);
    views.SetCurScrollViewType(ScrollViewType::QuillcastAllFiles);
    FileScrollViewManager::Singleton()->SetFileListFromDBAndUpdate(ScrollViewType::QuillcastAllFiles);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void NetworkManager::BackToQuillcastScrollView() {
    if (RecordCast<QuillcastServerInfo>(_curQuillcastDevice)) OldQuillcastManager::Singleton()->CloseWebSocket();
    _curQuillcastDevice = nullptr;
    _isQuillcastFilesShown = false;
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    lists.StopBrowseCoroutine(ScrollViewType::QuillcastAllFiles);
    lists.StopBrowseCoroutine(ScrollViewType::QuillcastDirectory);
    lists.ClearFileList(ScrollViewType::QuillcastAllFiles);
    lists.SetCurrentPath(ScrollViewType::QuillcastDirectory, "");
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::Quillcast);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

std::string NetworkManager::GetRelativeNetworkPath() {
    return PathBelowDevice(ScrollViewType::NetworkDirectory);
}

std::string NetworkManager::GetQuillcastFilesRelativePath() {
    return PathBelowDevice(ScrollViewType::QuillcastDirectory);
}

void NetworkManager::RecordDLNAServerID(const std::string& folderName, const std::string& itemId) {
    RecordItemId(_curDeviceInfo, GetRelativeNetworkPath(), folderName, itemId);
}

void NetworkManager::RecordQuillcastFilesDLNAServerID(const std::string& folderName, const std::string& itemId) {
    RecordItemId(_curQuillcastDevice, GetQuillcastFilesRelativePath(), folderName, itemId);
}

void NetworkManager::DoGetKeyStore(SMBDeviceInfo& device) {
    FillLogin(device, device.PathOrUrl, "anonymous");
}

void NetworkManager::DoGetWebDavKeyStore(WebDavDeviceInfo& device) {
    FillLogin(device, device.PathOrUrl, "");
}

bool NetworkManager::JudgeCurrentVideoCanUse(const std::string& url) const {
    const auto address = ShareAddress::Parse(url);
    const auto login = RecordCast<LoginFields>(_curDeviceInfo);
    if (!address || !address->credentials || !login || login->Username == address->credentials->user) return true;
    NetworkUIManager::OnShowLoginUI.Raise(address->IsSmb() ? ServerKind::Smb : ServerKind::WebDav, false);
    return false;
}

}  // namespace RidizuZO
