#include "shares/views/NetworkViews.h"

#include "browser/FolderNavigation.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Paths.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "library/UpdateInfo.h"
#include "media/records/FileNameOrder.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "platform/core/Clock.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/dlna/DLNAManager.h"
#include "shares/smb/SMBManager.h"
#include "shares/webdav/WebDavManager.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

using namespace DeviceTable;

namespace {

/// How long a manual refresh shows that it is searching.
constexpr double RefreshSeconds = 10;

int KindRank(const BaseFileInfo& device) {
    if (device.Is<SearchingDeviceInfo>()) return 5;
    if (device.Is<QuillcastServerInfo>()) return 0;
    if (device.Is<QuillcastDeviceInfo>()) return 1;
    if (device.Is<WebDavDeviceInfo>()) return 2;
    if (device.Is<DLNADeviceInfo>()) return 3;
    return 4;
}

/// Asks every saved server that discovery does not report whether it is there; the answers change the table.
void ProbeSavedServers() {
    DataBaseManager& library = *DataBaseManager::Singleton();
    for (const RecordPtr& record : library.GetDevicesByType(DeviceType_SMB_User_Customized)) {
        if (const auto smb = RecordCast<SMBDeviceInfo>(record)) SMBManager::DoDetectDevice(*smb);
    }
    for (const RecordPtr& record : library.GetDevicesByType(DeviceType_WebDav)) {
        if (const auto webdav = RecordCast<WebDavDeviceInfo>(record)) WebDavManager::DoDetectDevice(*webdav);
    }
    for (const RecordPtr& record : library.GetDevicesByType(DeviceType_DLNA)) {
        if (const auto server = RecordCast<DLNADeviceInfo>(record)) DLNAManager::DoDetectDevice(*server);
    }
}

/// The usage event of a folder that is opened: the kind of server, and for SMB its dialect, for DLNA its maker.
void ReportVisit(const BaseFileInfo& device, const std::string& folder) {
    std::string type;
    std::string category;
    if (const auto* smb = device.As<SMBDeviceInfo>()) {
        type = EnumName(smb->VersionCode), category = "smb";
    } else if (const auto* dlna = device.As<DLNADeviceInfo>()) {
        type = dlna->Manufacturer.value_or(""), category = "dlna";
    } else if (device.Is<WebDavDeviceInfo>()) {
        type = category = "webdav";
    } else if (device.Is<QuillcastDeviceInfo>() || device.Is<QuillcastServerInfo>()) {
        type = category = "quillcast";
    } else {
        return;
    }
    ZorvixEventTrackManager::UploadAccessServerEvent(type, device.PathOrUrl, category, folder);
}

Job<> ProbeSavedServersJob() {
    ProbeSavedServers();
    // A refresh takes every server off line: each saved PC is asked too, and comes back once it answers.
    NewQuillcastManager::DetectSavedDevices();
    co_return;
}

}  // namespace

NetWorkDeviceScrollView::NetWorkDeviceScrollView(Slots slots)
    : FileScrollView(ScrollViewType::NetworkDevices, std::move(slots)) {}

RecordList NetWorkDeviceScrollView::OrderDevices(const RecordList& devices) {
    // A PC that runs the PC server also announces itself as a media server: that twin is not shown beside it.
    std::set<std::string> pcAddresses;
    for (const RecordPtr& device : devices) {
        if (device && device->Is<QuillcastDeviceInfo>()) {
            pcAddresses.insert(device->PathOrUrl.substr(0, device->PathOrUrl.find("&&")));
        }
    }
    const auto isPcTwin = [&](const RecordPtr& device) {
        const auto* server = device->As<DLNADeviceInfo>();
        if (!server || server->Manufacturer != "ZORVIX STUDIO") return false;
        const auto address = HelperScript::ExtractIPAddress(server->controlURL.value_or(""));
        return address && pcAddresses.contains(*address);
    };
    RecordList ordered;
    for (const RecordPtr& device : devices) {
        if (device && device->Is<NetworkDeviceInfo>() && !isPcTwin(device)) ordered.push_back(device);
    }
    std::ranges::stable_sort(ordered, [](const RecordPtr& a, const RecordPtr& b) {
        const int rankA = KindRank(*a), rankB = KindRank(*b);
        if (rankA != rankB) return rankA < rankB;
        return ImageTool::XPCompareFileInfoByFileName(*a, *b) < 0;
    });
    return ordered;
}

void NetWorkDeviceScrollView::Awake() {
    FileScrollView::Awake();
    if (SceneObject* notice = Object().FindBelow("SearchingNotice")) _searchingNotice = *notice;
    // Older PCs are not stored: they join as the search finds them, and leave only when the list is read again.
    const Ref<NetWorkDeviceScrollView> self(*this);
    ActionManager::OnQuillcastServerInfoUpdate.Subscribe(this, [self](std::shared_ptr<QuillcastServerInfo> pc) {
        UIThread::Singleton()->Enqueue([self, pc] {
            // Many may come in one frame: the list is arranged once, in the next one.
            if (self && !self->_list.Find(pc->PathOrUrl)) {
                self->_list.Add(pc);
                self->_isListStale = true;
            }
        });
    });
}

void NetWorkDeviceScrollView::SetFileListFromDB() {
    ReadFromLibrary(
        [](bool) {
            ProbeSavedServers();
            RecordList devices = DataBaseManager::Singleton()->GetDevicesWithStatus(Status_Online);
            if (const OldQuillcastManager* older = OldQuillcastManager::Singleton()) {
                for (auto& pc : older->CurrentOldQuillcasts()) devices.push_back(std::move(pc));
            }
            return devices;
        },
        true, [this] { SetNeedShowList(true); });
}

void NetWorkDeviceScrollView::SetFileListFromDBAndUpdate() {
    SMBManager::ZORVIXRefreshSamba();
    DLNAManager::ZORVIXRefreshDLNA();
    ShowSearching();
    SetFileListFromDB();
}

void NetWorkDeviceScrollView::SetNeedShowList(bool isNeedShowImageBackGround) {
    // A fill from the library replaces the list, and with it the searching tile, while the search still runs. Alone,
    // it is no tile but the view's notice.
    _list.Remove(_searching->PathOrUrl);
    if (IsSearching() && (!_list.IsEmpty() || !_searchingNotice)) _list.Add(_searching);
    _list.Show(OrderDevices(_list.All()));
    SetAllViewDataDirty();
    if (isNeedShowImageBackGround) ShowImageBackGroundIfEmpty();
}

bool NetWorkDeviceScrollView::IsSearching() const {
    return Clock::Now() < _searchingUntil;
}

void NetWorkDeviceScrollView::ShowSearching() {
    _searchingUntil = Clock::Now() + RefreshSeconds;
    SetNeedShowList(true);
}

void NetWorkDeviceScrollView::Update() {
    FileScrollView::Update();
    const bool showsSearch =
        _list.Find(_searching->PathOrUrl) || (_searchingNotice && _searchingNotice->IsActiveSelf());
    if (!IsSearching() && showsSearch) {
        _list.Remove(_searching->PathOrUrl);
        _isListStale = true;
    }
    if (std::exchange(_isListStale, false)) SetNeedShowList(true);
}

void NetWorkDeviceScrollView::ShowImageBackGround(bool isShow) {
    const bool isSearchingAlone = isShow && IsSearching() && _list.IsEmpty() && _searchingNotice;
    if (_searchingNotice) _searchingNotice->SetActive(isSearchingAlone);
    FileScrollView::ShowImageBackGround(isShow && !isSearchingAlone);
}

bool NetWorkDeviceScrollView::IsLoading() const {
    return FileScrollView::IsLoading() || Clock::Now() < _loadingUntil;
}

void NetWorkDeviceScrollView::RefreshAllDevice() {
    const auto* hub = NetworkManager::Singleton();
    if (!hub || !hub->IsDeviceInterface()) return;
    if (Object().IsActive()) _loadingUntil = Clock::Now() + RefreshSeconds;
    ShowSearching();
    DataBaseManager::Singleton()->UpdateAllDeviceStatus(Status_Offline);
    SMBManager::ZORVIXRefreshSamba();
    DLNAManager::ZORVIXRefreshDLNA();
    CoroutineManager::StartCoroutine(ProbeSavedServersJob(), {.priority = CM::CoroutinePriority::ReadDB});
}

bool NetWorkDeviceScrollView::AcceptsInsert(const UpdateInfo& change) const {
    return change.Info->Is<NetworkDeviceInfo>();
}

void NetWorkDeviceScrollView::TakeChange(const UpdateInfo& change) {
    if (!change.Info->Is<NetworkDeviceInfo>()) return;
    const std::string& id = change.Info->PathOrUrl;
    const bool isOnline = change.Event != UpdateEventType::Delete && DataBaseManager::Singleton()->IsDeviceOnline(id);
    if (!isOnline) {
        DeleteFromCurrentList(id);
        return;
    }
    if (const RecordPtr kept = _list.Find(id)) {
        kept->Set(*change.Info);
        SetOneViewDataDirty(id);
        return;
    }
    _list.Add(change.Info);
    SetNeedShowList(true);
}

NetworkDirectoryScrollView::NetworkDirectoryScrollView(Slots slots, BreadcrumbTrail& trail)
    : FileScrollView(ScrollViewType::NetworkDirectory, std::move(slots)), _breadcrumbTrail(trail) {}

void NetworkDirectoryScrollView::Awake() {
    FileScrollView::Awake();
    _breadcrumbTrail->OnBreadcrumbChosen.Subscribe(this, &NetworkDirectoryScrollView::OnBreadcrumbChosen);
    SetBreadcrumb("");
}

std::optional<std::string> NetworkDirectoryScrollView::GetCurrentPath() const {
    std::lock_guard lock(_pathLock);
    return _currentFilePath;
}

std::optional<std::string> NetworkDirectoryScrollView::GetCurrentPathInDataBase() const {
    const auto* hub = NetworkManager::Singleton();
    const DevicePtr device = hub ? hub->CurDeviceInfo() : nullptr;
    if (!device || device->Is<QuillcastDeviceInfo>()) return "";
    return GetCurrentPath();
}

void NetworkDirectoryScrollView::SetCurrentPath(const std::string& path) {
    ClearCurrentFileList();
    SetAllViewDataDirty();
    std::string old;
    {
        std::lock_guard lock(_pathLock);
        old = std::exchange(_currentFilePath, path);
    }
    ClearListingFailed();
    if (old.empty() && !path.empty()) {
        ActionManager::OnIsDeviceInterfaceChanged.Raise(false);
    } else if (path.empty()) {
        ActionManager::OnIsDeviceInterfaceChanged.Raise(true);
    }
    SetBreadcrumb(path);
    if (!path.empty()) {
        SetFileListFromDBAndUpdate();
        MoveToPos(DataBaseManager::Singleton()->GetUIPos(*GetCurrentPathInDataBase()));
    }
    LogHelper::Debug("SetCurrentFilePath: {}", path);
}

void NetworkDirectoryScrollView::SetBreadcrumb(const std::string& path) {
    _breadcrumbTrail->ClearBreadcrumb();
    _breadcrumbTrail->AddBreadcrumb({.DisplayName = "Home", .DisplayTerm = "Breadcrumb Home"_term});
    if (path.empty()) return;
    const auto* hub = NetworkManager::Singleton();
    const DevicePtr device = hub ? hub->CurDeviceInfo() : nullptr;
    // A WebDAV path goes on from the server's address with '/', which the address itself holds.
    const bool isWebDav = device && device->Is<WebDavDeviceInfo>() && path.starts_with(device->PathOrUrl);
    const char separator = isWebDav ? '/' : '\\';
    std::string prefix;
    bool isFirst = true;
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find(separator, start), path.size());
        if (isFirst && isWebDav) end = device->PathOrUrl.size();
        const std::string segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        const std::string crumbPath = prefix + segment;
        std::string name = segment;
        if (isFirst) name = device ? device->FileName() : "UnKnowDevice";
        if (name.empty()) name = segment;
        _breadcrumbTrail->AddBreadcrumb({.Path = crumbPath, .DisplayName = name});
        prefix = crumbPath + separator;
        isFirst = false;
    }
}

void NetworkDirectoryScrollView::OnBreadcrumbChosen(const BreadcrumbData& crumb) {
    LogHelper::Debug("NetworkUIManager OnBreadcrumbChosen data.Path : {}, data.DisplayName:{}", crumb.Path,
                     crumb.DisplayName);
    if (crumb.Path.empty()) return NetworkUIManager::BackToDeviceInterface();
    if (auto* channels = ChannelScrollViewManager::Singleton()) {
        channels->SetCurChannelType(ChannelType::Network);
        ActionManager::OnChannelTypeChanged.Raise(channels->CurChannelType());
    }
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::NetworkDirectory);
    FolderNavigation::StoreTopRow(ScrollViewType::NetworkDirectory);
    ActionManager::ReSetFadeAlpha.Raise();
    SetCurrentPath(crumb.Path);
}

void NetworkDirectoryScrollView::ReadFolder(bool thenBrowse) {
    const std::string folder = GetCurrentPathInDataBase().value_or("");
    const DevicePtr device = NetworkManager::Singleton()->CurDeviceInfo();
    Action browse;
    if (RecordCast<QuillcastDeviceInfo>(device) || RecordCast<QuillcastServerInfo>(device)) {
        // A PC's folders are not in the library under this view's path: they come from the PC alone, and a read of
        // the library keeps what the PC listed.
        if (thenBrowse) {
            CancelRead();
            BrowsePc(device, GetCurrentPath().value_or(""));
        }
        return;
    }
    if (thenBrowse) {
        browse = [this, device, folder] {
            if (GetCurrentPath() != folder) return;
            if (const auto smb = RecordCast<SMBDeviceInfo>(device)) {
                _browseHandle = SMBManager::DoBrowseSMBFolder(smb->PathOrUrl, smb->Username, smb->Password,
                                                              NetworkManager::GetSMBNetworkPath(), smb->IsNeedToSave);
            } else if (const auto webdav = RecordCast<WebDavDeviceInfo>(device)) {
                const auto [address, folderName] = WebDavManager::SplitViewPath(folder);
                WebDavManager::BrowseWebDavServer(webdav->FileName(), webdav->PathOrUrl, address, folderName,
                                                  webdav->IsNeedToSave, webdav->Username.value_or(""),
                                                  webdav->Password.value_or(""));
            } else if (const auto server = RecordCast<DLNADeviceInfo>(device)) {
                // A folder whose object id was never noted, as in a copy of the device, has nothing to ask for.
                if (const auto objectId = NetworkManager::GetDLNANetworkPath()) {
                    _browseHandle = NetworkManager::Singleton()->DoBrowseDLNAFolder(*objectId, *server);
                }
            }
        };
    }
    ReadFromLibrary(
        [folder](bool showHidden) { return DataBaseManager::Singleton()->GetFileByPath(folder, showHidden); }, false,
        std::move(browse));
}

void NetworkDirectoryScrollView::SetFileListFromDBAndUpdate() {
    if (GetCurrentPath().value_or("").empty()) return;
    const auto* hub = NetworkManager::Singleton();
    const DevicePtr device = hub ? hub->CurDeviceInfo() : nullptr;
    if (!device) return;
    ReportVisit(*device, *GetCurrentPath());
    if (!device->Is<SMBDeviceInfo>() && !device->Is<WebDavDeviceInfo>() && !device->Is<DLNADeviceInfo>() &&
        !device->Is<QuillcastDeviceInfo>() && !device->Is<QuillcastServerInfo>()) {
        // The other kinds of server list their folders through their own browsers, which hand the list over.
        const BaseFileInfo& kind = *device;
        LogHelper::Warning("Unexpected Type: {}", typeid(kind).name());
        return ReadFolder(false);
    }
    StopBrowseCoroutine();
    ReadFolder(true);
}

void NetworkDirectoryScrollView::BrowsePc(const DevicePtr& device, const std::string& path) {
    if (const auto older = RecordCast<QuillcastServerInfo>(device)) {
        OldQuillcastManager& session = *OldQuillcastManager::Singleton();
        if (const auto id = session.IDandPathDic.find(path); id != session.IDandPathDic.end()) {
            _browseHandle = session.DoBrowseOldQuillcastFolder(id->second, path);
            return;
        }
        // Entered anew: a session of its own, whose media list then opens the PC's root at its address.
        session.CloseWebSocket();
        session.SendConnectToServer(older);
        return;
    }
    const std::string key = NetworkManager::GetRelativeNetworkPath();
    const RecordPtr listed =
        key.empty() ? RecordPtr(device) : NewQuillcastManager::Singleton()->FindQuillcastFolder(key);
    if (!listed)
        return LogHelper::Error("NewQuillcastManager SetFileListFromDBAndUpdate ERROR,deviceParameter:{}", key);
    const Ref<NetworkDirectoryScrollView> self(*this);
    _browseHandle = CoroutineManager::StartCoroutine(
        NewQuillcastManager::Browse(listed),
        {.onSucceed =
             [self, path](PcListing listing) {
                 UIThread::Singleton()->Enqueue([self, path, listing = std::move(listing)] {
                     if (self && self->GetCurrentPath() == path)
                         self->SetCurrentFileList(listing.records.value_or(RecordList{}), true, true);
                 });
             },
         .onException =
             [self, path](const std::exception& error) {
                 LogHelper::Warning("The PC's folder was not listed: {}", error.what());
                 if (CM::IsStopRequest(error)) return;
                 UIThread::Singleton()->Enqueue([self, path] {
                     if (!self || self->GetCurrentPath() != path) return;
                     self->ShowListingFailed();
                     TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term,
                                                        TipsManager::TipLevel::Error);
                 });
             },
         .priority = CoroutinePriority::Browse});
}

void NetworkDirectoryScrollView::SetFileListFromDB() {
    if (!GetCurrentPath().value_or("").empty()) ReadFolder(false);
}

void NetworkDirectoryScrollView::HandleScrollViewDisplay() {
    if (!IsLoading() && GetNeedShowListCount() == 0) SetFileListFromDBAndUpdate();
}

void NetworkDirectoryScrollView::TakeChange(const UpdateInfo& change) {
    // Rows join this list only through reads and listings; a changed one that it shows is refreshed.
    if (change.Event == UpdateEventType::Delete) return FileScrollView::TakeChange(change);
    if (const RecordPtr kept = _list.Find(change.Info->PathOrUrl)) {
        kept->Set(*change.Info);
        SetOneViewDataDirty(change.Info->PathOrUrl);
    }
}

}  // namespace RidizuZO
