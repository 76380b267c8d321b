/*
 * Shows one folder of the current PC and keeps the breadcrumb trail in step with it.
 * SetCurrentPath resets the state and starts a browse, whose route depends on the device record:
 * the older server, a media server or the newer PC program. Only the newer one goes through
 * StartBrowse, which delivers pages on the UI thread, and Update asks for the next page at the
 * bottom of the list. `_reads` numbers the browses so that a late answer to an overtaken one is
 * dropped; `_pageToken` and `_lastBrowseFailed` tell Update whether there is more to ask for.
 */
#include "pcserver/views/QuillcastDirectoryScrollView.h"

#include "browser/FolderNavigation.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/tiles/FileItemEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "library/DataBaseManager.h"
#include "media/records/YoutubeRecords.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

QuillcastDirectoryScrollView::QuillcastDirectoryScrollView(Slots slots, BreadcrumbTrail& trail)
    : FileScrollView(ScrollViewType::QuillcastDirectory, std::move(slots)), _breadcrumbTrail(trail) {}

void QuillcastDirectoryScrollView::Awake() {
    FileScrollView::Awake();
    _breadcrumbTrail->OnBreadcrumbChosen.Subscribe(this, &QuillcastDirectoryScrollView::OnBreadcrumbChosen);
    SetBreadcrumb();
}

// The path must be stored before the browse starts, because the trail, the tracking event and the
// older server's lookup all read `_currentFilePath`. Setting the same path again reloads the
// folder.
void QuillcastDirectoryScrollView::SetCurrentPath(const std::string& path) {
    ClearCurrentFileList();
    SetAllViewDataDirty();
    _currentFilePath = path;
    SetBreadcrumb();
    _pageToken.reset();
    _lastBrowseFailed = false;
    ClearListingFailed();
    if (!path.empty()) {
        SetFileListFromDBAndUpdate();
        // Scroll positions are kept under the folder's own address, not the path shown in the
        // trail. With no such address the list is not moved.
        if (const auto row = GetCurrentPathInDataBase(); row && !row->empty()) {
            MoveToPos(DataBaseManager::Singleton()->GetUIPos(*row));
        }
    } else {
        // Stopping is not enough: an answer may already be queued on the UI thread. The new number
        // makes it stale, so it cannot fill the emptied list.
        ++_reads;
        StopBrowseCoroutine();
    }
    LogHelper::Debug("SetCurrentFilePath: {}", path);
}

std::optional<std::string> QuillcastDirectoryScrollView::GetCurrentPathInDataBase() const {
    const DevicePtr& device = NetworkManager::Singleton()->CurQuillcastDevice();
    // An empty relative path means the root of the PC, whose address is that of the device itself.
    if (NetworkManager::GetQuillcastFilesRelativePath().empty()) return device ? device->PathOrUrl : "";
    const auto& folder = NewQuillcastManager::Singleton()->currentQuillcastFolder;
    return folder ? folder->PathOrUrl : "";
}

void QuillcastDirectoryScrollView::FillInfoToItem(const ViewData& data) {
    // The base fills the whole tile first; for YouTube videos the time text is then replaced by
    // the upload date, or "--" without one.
    FileScrollView::FillInfoToItem(data);
    const auto* video = data.info->As<YoutubeVideoFileInfo>();
    if (!video || video->VideoType != VideoType::QuillcastYoutube) return;
    if (const Ref<Text>& time = data.tile->Slots().TimeText) {
        const std::string date = video->uploadDate.value_or("");
        time->SetText(date.empty() ? "--" : date);
    }
}

void QuillcastDirectoryScrollView::HandleScrollViewDisplay() {
    // Coming back to a filled list keeps its rows and pages; only an empty list with nothing on
    // its way is read.
    if (!IsLoading() && _list.IsEmpty()) SetFileListFromDBAndUpdate();
}

// Gives the record to browse on a newer PC: the device at its root, otherwise the folder noted
// under the relative path. Null for other devices, and for a path that is not known.
RecordPtr QuillcastDirectoryScrollView::CurrentFolder() const {
    const DevicePtr& device = NetworkManager::Singleton()->CurQuillcastDevice();
    if (!RecordCast<QuillcastDeviceInfo>(device)) return nullptr;
    const std::string key = NetworkManager::GetQuillcastFilesRelativePath();
    if (key.empty()) return device;
    if (DirectoryPtr folder = NewQuillcastManager::Singleton()->FindQuillcastFolder(key)) return folder;
    LogHelper::Error("NewQuillcastManager SetFileListFromDBAndUpdate ERROR,deviceParameter:{}", key);
    return nullptr;
}

void QuillcastDirectoryScrollView::SetFileListFromDBAndUpdate() {
    ShowImageBackGround(false);
    StopBrowseCoroutine();
    // Every call here starts from the first page, so a token of the previous listing must not
    // survive.
    _pageToken.reset();
    const DevicePtr& device = NetworkManager::Singleton()->CurQuillcastDevice();
    if (!device) return;
    if (const auto* dlna = device->As<DLNADeviceInfo>()) {
        ZorvixEventTrackManager::UploadAccessServerEvent(dlna->Manufacturer.value_or(""), device->PathOrUrl, "dlna",
                                                         _currentFilePath);
    } else {
        ZorvixEventTrackManager::UploadAccessServerEvent("quillcast", device->PathOrUrl, "quillcast", _currentFilePath);
    }
    if (RecordCast<QuillcastServerInfo>(device)) {
        OldQuillcastManager& older = *OldQuillcastManager::Singleton();
        // The older server is asked by item id, so the path has to be in the dictionary already;
        // an unknown one is logged and nothing is browsed.
        const auto id = older.IDandPathDic.find(_currentFilePath);
        if (id == older.IDandPathDic.end())
            return LogHelper::Warning("_IDandPathDic get value failed:{}", _currentFilePath);
        _browseHandle = older.DoBrowseOldQuillcastFolder(id->second, _currentFilePath);
        return;
    }
    if (const auto* dlna = device->As<DLNADeviceInfo>()) {
        // The PC program seen as a media server lists its folders there, each by the item id noted as it was entered.
        const OptionalText item = NetworkManager::GetQuillcastFilesDLNANetworkPath();
        if (!item) return LogHelper::Warning("No item id of the media server for {}", _currentFilePath);
        _browseHandle = NetworkManager::Singleton()->DoBrowseDLNAFolder(*item, *dlna);
        return;
    }
    if (const RecordPtr folder = CurrentFolder()) StartBrowse(folder, false);
}

// Both callbacks hop to the UI thread and check there that the view still exists and that their
// number is the latest. If read 4 is still out when read 5 starts, the answer to 4 finds `_reads`
// at 5 and is dropped.
void QuillcastDirectoryScrollView::StartBrowse(const RecordPtr& folder, bool isNextPage) {
    const Ref<QuillcastDirectoryScrollView> self(*this);
    const int read = ++_reads;
    _lastBrowseFailed = false;
    _browseHandle = CoroutineManager::StartCoroutine(
        NewQuillcastManager::Browse(folder, isNextPage ? _pageToken : std::nullopt),
        {.onSucceed =
             [self, read, isNextPage](PcListing listing) {
                 UIThread::Singleton()->Enqueue([self, read, isNextPage, listing = std::move(listing)] {
                     if (!self || self->_reads != read) return;
                     // Overwritten even when the listing has no token, and that absence is how
                     // Update learns that this was the last page.
                     self->_pageToken = listing.nextPageToken;
                     self->SetCurrentFileList(listing.records.value_or(RecordList{}), !isNextPage, !isNextPage);
                 });
             },
         .onException =
             [self, read, isNextPage](const std::exception& error) {
                 LogHelper::Warning("The PC's folder was not listed: {}", error.what());
                 // A stopped browse was ended on purpose, so it shows no error and does not count
                 // as failed.
                 if (CM::IsStopRequest(error)) return;
                 UIThread::Singleton()->Enqueue([self, read, isNextPage] {
                     if (!self || self->_reads != read) return;
                     // The token stays, so that the same page is asked for again.
                     self->_lastBrowseFailed = true;
                     // A later page is asked for again when the list comes back to its bottom.
                     if (isNextPage) {
                         // The rows of earlier pages stay; only a first page that fails puts up
                         // the failure view.
                         self->ShowImageBackGroundIfEmpty();
                     } else {
                         self->ShowListingFailed();
                     }
                     TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term,
                                                        TipsManager::TipLevel::Error);
                 });
             },
         .priority = CoroutinePriority::Browse});
}

// A single YouTube node or video makes the whole list count as YouTube, and then every record is
// shown without the base's own choice of rows. An empty list goes to the base.
void QuillcastDirectoryScrollView::SetNeedShowList(bool isNeedShowImageBackGround) {
    const RecordList all = _list.All();
    const bool isYoutube = std::ranges::any_of(all, [](const RecordPtr& record) {
        const auto* folder = record->As<QuillcastNewDirectoryInfo>();
        const auto* video = record->As<VideoFileInfo>();
        return (folder && folder->quillcastType == "youtube_data_node") ||
               (video && video->VideoType == VideoType::QuillcastYoutube);
    });
    if (!isYoutube) return FileScrollView::SetNeedShowList(isNeedShowImageBackGround);
    _list.Show(all);
    SetAllViewDataDirty();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

// Asks for the next page when the list rests at its bottom and the last browse is done. After a
// success a token is enough; after a failure the user must first scroll away and come back.
void QuillcastDirectoryScrollView::Update() {
    FileScrollView::Update();
    if (_list.ShownCount() == 0 || !IsScrollOnBottom()) {
        // Set while the bottom is out of sight or nothing is shown, which allows one more try
        // after a failure.
        _isExitBottom = true;
        return;
    }
    if (!RecordCast<QuillcastDeviceInfo>(NetworkManager::Singleton()->CurQuillcastDevice()) || !_browseHandle) return;
    if (!_browseHandle.IsDone()) return;
    if (!_lastBrowseFailed && !_pageToken) return;
    // Without this a failing page would be requested again, with its error tip, as soon as each
    // attempt ended.
    if (_lastBrowseFailed && !_isExitBottom) return;
    _isExitBottom = false;
    const std::string key = NetworkManager::GetQuillcastFilesRelativePath();
    const DirectoryPtr folder = NewQuillcastManager::Singleton()->FindQuillcastFolder(key);
    if (!folder) {
        return LogHelper::Error("NewQuillcastManager SetFileListFromDBAndUpdate ERROR,deviceParameter:{}", key);
    }
    StopBrowseCoroutine();
    StartBrowse(folder, true);
}

// Each crumb carries the path up to its own level. On a newer PC, "pc\Films\New" gives Home, the
// device's name for "pc", Films for "pc\Films" and New for the whole path.
void QuillcastDirectoryScrollView::SetBreadcrumb() {
    _breadcrumbTrail->ClearBreadcrumb();
    _breadcrumbTrail->AddBreadcrumb({.DisplayName = "Home", .DisplayTerm = "Breadcrumb Home"_term});
    if (_currentFilePath.empty()) return;
    const DevicePtr& device = NetworkManager::Singleton()->CurQuillcastDevice();
    // Older servers separate folders with a slash, the others with a backslash; the wrong one
    // would leave the path as a single crumb.
    const char separator = RecordCast<QuillcastServerInfo>(device) ? '/' : '\\';
    std::size_t start = 0;
    for (int level = 0;; ++level) {
        // After the last separator find gives npos, which min cuts to the length of the path; that
        // value also ends the loop.
        const std::size_t end = std::min(_currentFilePath.find(separator, start), _currentFilePath.size());
        const std::string segment = _currentFilePath.substr(start, end - start);
        // The first segment stands for the PC, so the device's name is shown in its place.
        const std::string name = level > 0 ? segment : device ? device->FileName() : "UnKnowDevice";
        _breadcrumbTrail->AddBreadcrumb({.Path = _currentFilePath.substr(0, end), .DisplayName = name});
        if (end == _currentFilePath.size()) break;
        start = end + 1;
    }
}

void QuillcastDirectoryScrollView::OnBreadcrumbChosen(const BreadcrumbData& crumb) {
    LogHelper::Debug("NetworkUIManager OnBreadcrumbChosen data.Path : {}, data.DisplayName:{}", crumb.Path,
                     crumb.DisplayName);
    // Only the Home crumb has no path, and it leads back to the page of choices.
    if (crumb.Path.empty()) return NetworkManager::Singleton()->BackToQuillcastSelectPage();
    ChannelScrollViewManager::Singleton()->SetCurChannelType(ChannelType::Quillcast);
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::QuillcastDirectory);
    // The top row is stored before SetCurrentPath, which clears the rows and changes the folder
    // they belong to.
    FolderNavigation::StoreTopRow(ScrollViewType::QuillcastDirectory);
    ActionManager::ReSetFadeAlpha.Raise();
    SetCurrentPath(crumb.Path);
}

}  // namespace RidizuZO
