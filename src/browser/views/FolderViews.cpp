/*
 * Fills a list with one folder at a time, found by a single path that the view keeps. Setting the
 * path empties the list, rebuilds the breadcrumbs, starts a read of the library and moves to the
 * stored row; choosing a crumb leads back into the same method. The local and USB views turn the
 * path into the library's key and, once a folder has been read, ask for a fresh scan or listing.
 */
#include "browser/views/FolderViews.h"

#include "browser/FolderNavigation.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "media/records/DirectoryFileInfo.h"
#include "media/scan/LocalScan.h"
#include "media/usb/UsbDrivePlugin.h"
#include "platform/ui/text/Localization.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/widgets/BreadcrumbTrail.h"

namespace RidizuZO {

FolderScrollView::FolderScrollView(ScrollViewType type, Slots slots, BreadcrumbTrail& trail)
    : FileScrollView(type, std::move(slots)), _breadcrumbTrail(trail) {}

void FolderScrollView::Awake() {
    FileScrollView::Awake();
    _breadcrumbTrail->OnBreadcrumbChosen.Subscribe(this, &FolderScrollView::OnBreadcrumbChosen);
    localization::OnLanguageChanged.Subscribe(this, &FolderScrollView::SetBreadcrumb);
    SetBreadcrumb();
}

// The path has to be set before the crumbs and the read, as both take it from `_currentFilePath`.
// The library's key is dereferenced at the end, so a subclass has to return one for the list's
// root too.
void FolderScrollView::SetCurrentPath(const std::string& path) {
    ClearCurrentFileList();
    _currentFilePath = path;
    SetBreadcrumb();
    LogHelper::Debug("SetCurrentFilePath: {}", _currentFilePath);
    SetFileListFromDBAndUpdate();
    MoveToPos(DataBaseManager::Singleton()->GetUIPos(*GetCurrentPathInDataBase()));
}

void FolderScrollView::ReadFolder(Action then) {
    // The folder is copied into the query, which thus keeps to the one that was current at the
    // call.
    const auto query = [folder = *GetCurrentPathInDataBase()](bool showHidden) {
        return DataBaseManager::Singleton()->GetFileByPath(folder, showHidden);
    };
    ReadFromLibrary(query, false, std::move(then));
}

void FolderScrollView::SetBreadcrumb() {
    const std::string& path = _currentFilePath;
    _breadcrumbTrail->ClearBreadcrumb();
    _breadcrumbTrail->AddBreadcrumb({.DisplayName = "Home", .DisplayTerm = "Breadcrumb Home"_term});
    int level = 0;
    // "/MyDisk_1/Films" begins with an empty piece, which is skipped without using up a level.
    // Then `end` is 9, which gives the path "/MyDisk_1" at level 0, and next 15, which gives the
    // whole path at level 1. After the last slash `find` returns `npos`, which `min` cuts to the
    // length, so the loop ends.
    for (std::size_t start = 0, end = 0; start < path.size(); start = end + 1) {
        end = std::min(path.find('/', start), path.size());
        if (end == start) continue;
        _breadcrumbTrail->AddBreadcrumb({path.substr(0, end), CrumbName(path.substr(start, end - start), level++)});
    }
}

void FolderScrollView::OnBreadcrumbChosen(const BreadcrumbData& crumb) {
    LogHelper::Debug("OnBreadcrumbChosen data.Path : {}, data.DisplayName:{}", crumb.Path, crumb.DisplayName);
    GoUpTo(crumb);
}

void FolderScrollView::GoUpTo(const BreadcrumbData& crumb) {
    // Has to come before the path changes, as `SetCurrentPath` clears the list whose top row is
    // stored here.
    FolderNavigation::StoreTopRow(getScrollViewType());
    ActionManager::ReSetFadeAlpha.Raise();
    SetCurrentPath(crumb.Path);
}

std::optional<std::string> LocalDirectoryScrollView::GetCurrentPathInDataBase() const {
    const std::string home = HelperScript::GetHomeDirectory();
    // Appending an empty path would leave a slash at the end of the home directory, and so make
    // another key.
    if (_currentFilePath.empty()) return home;
    // The path must not begin with a slash, or `operator/` would drop the home directory.
    return (std::filesystem::path(home) / _currentFilePath).string();
}

void LocalDirectoryScrollView::SetFileListFromDBAndUpdate() {
    StopBrowseCoroutine();
    ReadFolder([this] { _browseHandle = LocalScan::StartLocalDirectoryTask(*GetCurrentPathInDataBase()); });
}

void LocalDirectoryScrollView::OnBreadcrumbChosen(const BreadcrumbData& crumb) {
    LogHelper::Debug("NetworkUIManager OnBreadcrumbChosen data.Path : {}, data.DisplayName:{}", crumb.Path,
                     crumb.DisplayName);
    ChannelScrollViewManager::Singleton()->SetCurChannelType(ChannelType::Home);
    GoUpTo(crumb);
}

void USBScrollView::Awake() {
    FolderScrollView::Awake();
    UsbDrivePlugin::Singleton()->OnUsbStatusChanged.Subscribe(this, &USBScrollView::HandleUsbStatusChanged);
    // `HandleUsbStatusChanged` ignores what happens during the tutorial, so the current status is
    // handled again when that changes.
    MainTutorialManager::IsTutorialChanged.Subscribe(this, [this] {
        const UsbDriveStatus status = UsbDrivePlugin::Singleton()->usbDriveStatus();
        if (status != UsbDriveStatus::DETACH) HandleUsbStatusChanged(status);
    });
}

void USBScrollView::HandleUsbStatusChanged(UsbDriveStatus status) {
    if (MainTutorialManager::IsTutorialing()) return;
    if (status == UsbDriveStatus::DETACH || status == UsbDriveStatus::SUCCESS) SetCurrentPath("");
}

std::optional<std::string> USBScrollView::GetCurrentPathInDataBase() const {
    return _currentFilePath.empty() ? "" : "USB:/" + _currentFilePath;
}

std::string USBScrollView::CrumbName(const std::string& folderName, int level) const {
    return level == 0 ? HelperScript::ExtractNumberAndPrefix(folderName).prefix : folderName;
}

bool USBScrollView::IsLoading() const {
    const UsbDrivePlugin& usb = *UsbDrivePlugin::Singleton();
    return IsReading() || usb.IsBrowseing(_currentFilePath) || usb.usbDriveStatus() == UsbDriveStatus::PENDING;
}

void USBScrollView::SetFileListFromDBAndUpdate() {
    if (!_currentFilePath.empty()) {
        return ReadFolder([this] {
            LogHelper::Warning("SetFileListFromDBAndUpdate: dbpath: {} , count:{}", *GetCurrentPathInDataBase(),
                               _list.All().size());
            RequestListing();
        });
    }

    // The partitions come from the plugin's map and not from the library, so a folder's read is
    // cancelled first.
    CancelRead();
    RecordList partitions;
    for (const auto& [index, partition] : UsbDrivePlugin::Singleton()->PartitionMap())
        partitions.push_back(partition.Info);
    SetCurrentFileList(partitions, true, true);
}

// The number in the volume's name becomes the index. `_currentFilePath` goes along too, and is
// what `IsLoading` later asks the plugin about.
void USBScrollView::RequestListing() const {
    const auto [volume, folder] = HelperScript::SplitUSBPath(_currentFilePath);
    const int index = HelperScript::ExtractNumberAndPrefix(volume).number;
    LogHelper::Warning("SetFileListFromDBAndUpdate：GetUsbFileTask: path:{} ,usbPath: {} , index:{}", _currentFilePath,
                       folder, index);
    UsbDrivePlugin::Singleton()->AndroidPlugin_GetUsbFileByDirectory(folder, index, _currentFilePath);
}

}  // namespace RidizuZO
