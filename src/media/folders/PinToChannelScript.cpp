/*
 * Pins the folder being browsed, or un-pins it, through its row in the library's directory table.
 * The current channel decides which view's folder is meant. Storage and USB folders only have
 * their pin columns updated, while a network folder may also need its row made or deleted and
 * extra data for reopening. The remembered flag is read on enabling, flipped by a click and passed
 * down as the wanted state.
 */
#include "media/folders/PinToChannelScript.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/records/ShareRecords.h"
#include "pcserver/PcServerRecords.h"
#include "platform/core/FileIo.h"
#include "shares/NetworkManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using Selector = DBDirectoryTableColumn;

/// The list that shows the current channel's folders, if it has any.
std::optional<ScrollViewType> FolderView() {
    switch (ChannelScrollViewManager::Singleton()->CurChannelType()) {
        case ChannelType::Home: return ScrollViewType::Directory;
        case ChannelType::Network: return ScrollViewType::NetworkDirectory;
        case ChannelType::USB: return ScrollViewType::USB;
        default: return {};
    }
}

std::string FolderOf(ScrollViewType view) {
    return FileScrollViewManager::Singleton()->GetCurrentPathInDataBase(view).value_or("");
}

// The name goes in first, so the row has it by the time it is marked as pinned.
void SetPin(const std::string& folder, bool pinned, std::string_view name) {
    DataBaseManager::Singleton()->UpdateDirectoryStringColumn(folder, Selector::ShortCutName, name);
    DataBaseManager::Singleton()->UpdateDirectoryColumn(folder, Selector::ShortCutFile, pinned);
}

// The record's type has to match the kind of server. Whatever is not SMB, WebDAV or DLNA gets the
// type in the third return, so a new kind of device needs a branch ahead of it.
DirectoryPtr NewRootFolder(const NetworkDeviceInfo& device) {
    if (device.Is<SMBDeviceInfo>()) return std::make_shared<SMBDirectoryInfo>();
    if (device.Is<WebDavDeviceInfo>()) return std::make_shared<WebDavDirectoryInfo>();
    if (!device.Is<DLNADeviceInfo>()) return std::make_shared<QuillcastNewDirectoryInfo>();
    auto root = std::make_shared<DLNADirectoryInfo>();
    root->ServerItemID = "";
    return root;
}

/// No folder lists a server's root, so it has a row only while it is pinned.
void StoreRootFolder(const NetworkDeviceInfo& device) {
    if (DataBaseManager::Singleton()->HasDirectory(device.PathOrUrl)) return;
    const DirectoryPtr root = NewRootFolder(device);
    root->PathOrUrl = device.PathOrUrl;
    root->SetFileName(device.FileName());
    DataBaseManager::Singleton()->InsertDirectory(*root);
}

void PinNetworkFolder(const std::string& address, bool pinned) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    const DevicePtr device = NetworkManager::Singleton()->CurDeviceInfo();
    if (!device) return;
    const std::string path = NetworkManager::GetRelativeNetworkPath();
    // An empty path means the server's root. Its row has to be stored before the lookup below,
    // which would otherwise find nothing and return.
    if (path.empty() && pinned) StoreRootFolder(*device);

    const DirectoryPtr folder = library.GetDirectory(address);
    if (!folder) return LogHelper::Debug("CurrentShortCutFileURLNoExit : {}", address);
    // Un-pinning a root deletes its row instead of clearing the flag, so nothing is left for
    // SetPin to update.
    if (path.empty() && !pinned) return library.DeleteDirectory(address);

    SetPin(address, pinned, path.empty() ? device->FileName() : path);

    // What it takes to reopen the folder without walking down from the server's root.
    const auto* ids = device->As<DlnaPathMap>();
    // The map comes from the device, so a DLNA folder gets one only if the device provides
    // DlnaPathMap.
    if (folder->FileFolderType == FileFolderType::DLNA && ids) {
        library.UpdateDirectoryStringColumn(address, Selector::ShortCutMap, ids->GetDLNAPath2ItemIDMapStr(path));
    } else if (folder->FileFolderType == FileFolderType::newQuillcast) {
        library.UpdateDirectoryStringColumn(address, Selector::ShortCutMap, path);
    }
}

}  // namespace

void PinToChannelScript::OnEnable() {
    const auto view = FolderView();
    _isShortCutDirectory = view && ScrollViewManager::IsShortCutDirectory(FolderOf(*view));
    ShowState(false);
}

void PinToChannelScript::OnButtonClicked() {
    const ScrollViewType view = FolderView().value_or(ScrollViewType::Directory);
    const std::string folder = FolderOf(view);

    // Only a storage folder is tested for existence; a network address is no path on this device.
    if (view == ScrollViewType::Directory && !files::IsFolder(folder)) {
        TipsManager::Singleton()->ShowTips("Tips path does not exist"_term, TipLevel::Error);
    } else {
        _isShortCutDirectory = !_isShortCutDirectory;
        if (view == ScrollViewType::NetworkDirectory) {
            PinNetworkFolder(folder, _isShortCutDirectory);
        } else {
            SetPin(folder, _isShortCutDirectory, HelperScript::ConvertPathToFile(folder));
        }
    }
    ShowState(true);
    // Asked after the writes, so that the first pin brings the channel up and the last un-pin
    // takes it away.
    ChannelScrollViewManager::Singleton()->IsShowShortCutChannel(!ScrollViewManager::GetShortCutFile().empty());
}

void PinToChannelScript::ShowState(bool needAnimation) {
    _spriteButton->SetIsSelected(_isShortCutDirectory, needAnimation);
    CaptionOf(*this).SetText(_isShortCutDirectory ? "Wrench Pin Folder Unpin"_term : "Wrench Pin Folder Pin"_term);
}

}  // namespace RidizuZO
