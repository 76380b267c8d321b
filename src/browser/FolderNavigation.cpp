/*
 * Moves a folder view by building the new path from the one that its list shows and handing it
 * back to the list. Where the user steps down from a folder in view, the row at its top is stored
 * first, since path and row are read from the list and the move replaces them. The row itself is
 * written by a background job. Jumps from elsewhere switch channel and list before they set the
 * path.
 */
#include "browser/FolderNavigation.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Paths.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/records/LocalRecords.h"
#include "media/usb/UsbDrivePlugin.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO::FolderNavigation {
namespace {

// Takes the folder by value: the coroutine may still need it when the caller's string is gone.
Job<> UpdateLastPos(std::string folder, int row) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // The scan stores what it finds inside a folder, so the storage root has no row until it needs one.
    if (folder == HelperScript::GetHomeDirectory() && !library.HasDirectory(folder)) {
        library.InsertDirectory(LocalDirectoryFileInfo(folder));
    }
    library.UpdateDirectoryColumn(folder, DBDirectoryTableColumn::UIPos, row);
    co_return;
}

// Empty both at the top of a view and for a list without folders.
std::string CurrentPath(ScrollViewType view) {
    return FileScrollViewManager::Singleton()->GetCurrentPath(view).value_or("");
}

void Show(ScrollViewType view, const std::string& path) {
    ActionManager::ReSetFadeAlpha.Raise();
    FileScrollViewManager::Singleton()->SetCurrentPath(view, path);
    // Raised after the path is set, so that whoever decides about the folder menu finds the new
    // folder.
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

// A partition number alone is not enough, as another drive may have taken it: the name must match
// too, and the drive must be ready.
bool IsMounted(const std::string& volume) {
    const UsbDrivePlugin& usb = *UsbDrivePlugin::Singleton();
    const auto partition = usb.FindPartition(HelperScript::ExtractNumberAndPrefix(volume).number);
    return usb.usbDriveStatus() == UsbDriveStatus::SUCCESS && partition && partition->Info->FileName() == volume;
}

}  // namespace

void StoreTopRow(ScrollViewType view) {
    const FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    if (const auto folder = lists.GetCurrentPathInDataBase(view)) {
        // The row is read here, at the call, and not when the job runs, by which time the list may
        // show another folder.
        CoroutineManager::StartCoroutine(UpdateLastPos(*folder, lists.GetPos(view)),
                                         {.priority = CoroutinePriority::UpdateUIPos});
    }
}

void SwitchTo(ChannelType channel, ScrollViewType view) {
    ChannelScrollViewManager::Singleton()->SetCurChannelType(channel);
    // Set last, so this list stands even if the change of channel picks one itself.
    ScrollViewManager::Singleton()->SetCurScrollViewType(view);
}

void EnterChildDirectory(const std::string& name) {
    StoreTopRow(ScrollViewType::Directory);
    // The path operator adds a slash only where one is needed: "" and "Films" give "Films",
    // "Films" and "Old" give "Films/Old".
    Show(ScrollViewType::Directory, std::filesystem::path(CurrentPath(ScrollViewType::Directory)) / name);
}

void EnterDirectory(const std::string& path) {
    ScrollViewManager::Singleton()->SetCurrentHomeChannelTab(HomeChannelTab::Directory);
    SwitchTo(ChannelType::Home, ScrollViewType::Directory);
    const std::string home = HelperScript::GetHomeDirectory();
    // The local view counts its paths from the storage root. With a root of "/data", "/data/Films"
    // becomes "Films"; the root itself lacks the trailing slash of the prefix and needs its own
    // case.
    Show(ScrollViewType::Directory, path == home ? "" : HelperScript::RemovePrefix(path, home + '/'));
}

void EnterNetworkFolder(const std::string& name) {
    constexpr ScrollViewType View = ScrollViewType::NetworkDirectory;
    SwitchTo(ChannelType::Network, View);
    StoreTopRow(View);
    const bool isWebDav = RecordCast<WebDavDeviceInfo>(NetworkManager::Singleton()->CurDeviceInfo()) != nullptr;
    // The separator is added even to an empty path, so "Films" at the top becomes "/Films" on
    // WebDAV and "\Films" elsewhere.
    Show(View, CurrentPath(View) + (isWebDav ? '/' : '\\') + name);
}

void EnterQuillcastFilesFolder(const std::string& name) {
    constexpr ScrollViewType View = ScrollViewType::QuillcastDirectory;
    StoreTopRow(View);
    Show(View, CurrentPath(View) + '\\' + name);
}

void EnterUSBFolder(const std::string& address, bool isFromPin) {
    const std::string path = HelperScript::RemovePrefix(address, "USB:/");
    if (!isFromPin) {
        StoreTopRow(ScrollViewType::USB);
    } else if (IsMounted(HelperScript::SplitUSBPath(path).firstPart)) {
        SwitchTo(ChannelType::USB, ScrollViewType::USB);
    } else {
        // Reached before anything has changed, so the user stays where the pin was pressed.
        TipsManager::Singleton()->ShowTips("Tips path does not exist"_term, TipLevel::Error);
        return;
    }
    Show(ScrollViewType::USB, path);
}

}  // namespace RidizuZO::FolderNavigation
