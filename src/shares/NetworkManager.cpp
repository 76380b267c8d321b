/*
 * Keeps track of the server and the PC that the user browses, and joins the device search, the
 * file lists, the saved logins and the library around them. Update starts the searches once, and
 * their callbacks write the devices found into the library. Entering a network device sets the
 * current device and then the list path; the path getters and object id lookups read both back, so
 * the two must change together. One lock guards the current devices, another the thumbnail queue
 * and its running downloads. A finished listing is compared with the stored rows to remove, update
 * or add entries.
 */
#include "shares/NetworkManager.h"

#include <nlohmann/json.hpp>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/pictures/PictureFetch.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/DirectoryFileInfo.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/cast/CastReceivers.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/core/Strings.h"
#include "platform/native/smb/SmbStream.h"
#include "platform/net/Reachability.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkUIManager.h"
#include "shares/dlna/DLNAManager.h"
#include "shares/smb/SMBManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
using namespace DeviceTable;

namespace {

// A list path is the device id and then the folders, joined by backslashes, and what follows the
// first backslash is returned: "uuid\Films\New" gives "Films\New", while "uuid" alone gives an
// empty text. An empty result thus stands for the server's root as well as for a view without a
// path.
std::string PathBelowDevice(ScrollViewType view) {
    const auto* lists = FileScrollViewManager::Singleton();
    const std::string path = lists ? lists->GetCurrentPath(view).value_or("") : "";
    const auto separator = path.find('\\');
    return separator == std::string::npos || separator == 0 ? "" : path.substr(separator + 1);
}

// Does nothing for a device without a path table, such as an SMB server. At the root the parent is
// empty and the key is the bare name, since a leading backslash would make it differ from the path
// that later lookups build.
void RecordItemId(const DevicePtr& device, const std::string& parent, const std::string& name, const std::string& id) {
    if (const auto paths = RecordCast<DlnaPathMap>(device)) {
        paths->AddDLNAPath2ItemID(parent.empty() ? name : parent + '\\' + name, id);
    }
}

// Fills in a login only where no user name is set yet, so an account already typed or loaded
// stays. The fallback name is used only if neither part is saved; a saved name or password alone
// still counts as a saved login. The library must exist by the time this runs.
void FillLogin(LoginFields& login, const std::string& deviceId, const std::string& userIfNone) {
    if (!login.Username.value_or("").empty()) return;
    const auto [user, password] = DataBaseManager::Singleton()->GetCredential(deviceId);
    if (!user && !password) {
        login.Username = userIfNone;
        login.Password = "";
        return;
    }
    login.Username = user.value_or("");
    login.Password = password.value_or("");
}

/// Exactly `length` bytes of a native text, copied before the callback returns.
std::string GetStringByIntPtr(const char* bytes, int32_t length) {
    return bytes && length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

void OnAddSMBDeviceCallback(const char* ip, int32_t ipLength, const char* name, int32_t nameLength) {
    auto* library = DataBaseManager::Singleton();
    if (!library) return;
    const std::string id = GetStringByIntPtr(ip, ipLength);
    // A server that the user added keeps the row, name and kind that the user gave it.
    if (library->IsCustomSmbDevice(id)) {
        library->UpdateDeviceStatus(id, Status_Online);
        return;
    }
    library->AddOrUpdateDevice(id, GetStringByIntPtr(name, nameLength), DeviceType_SMB);
}

void OnRemoveSMBDeviceCallback(const char* deviceId, int32_t length) {
    auto* library = DataBaseManager::Singleton();
    if (!library) return;
    // As for media servers: a share that the user never entered goes with it, so that a flood of them expires.
    const std::string id = GetStringByIntPtr(deviceId, length);
    if (!library->DeleteUnopenedDevice(id)) library->UpdateDeviceStatus(id, Status_Offline);
}

/// The saved login of a server, for the player's streams of a film that was not listed in this run.
std::optional<std::pair<std::string, std::string>> SavedLogin(const std::string& host) {
    auto* library = DataBaseManager::Singleton();
    if (!library) return std::nullopt;
    const auto [user, password] = library->GetCredential(host);
    if (!user) return std::nullopt;
    return std::pair{*user, password.value_or("")};
}

/// The engine's "reachable by any means".
bool GetNetworkValid() {
    return platform::IsNetworkReachable();
}

void ShowWrongAccount() {
    TipsManager::Singleton()->ShowTips("The username or password is invalid."_term, TipsManager::TipLevel::Error);
}

}  // namespace

// Takes a copy of the pointer under the lock, so a caller goes on with the device it got even if
// another becomes current meanwhile. Read it once into a local where several steps must agree on
// one device.
DevicePtr NetworkManager::CurDeviceInfo() const {
    std::lock_guard lock(_lock);
    return _curDeviceInfo;
}

void NetworkManager::SetCurDeviceInfo(DevicePtr device) {
    std::lock_guard lock(_lock);
    _curDeviceInfo = std::move(device);
}

DevicePtr NetworkManager::CurQuillcastDevice() const {
    std::lock_guard lock(_lock);
    return _curQuillcastDevice;
}

// Handles one JSON message from the DLNA search. A removal deletes or marks a row and returns; any
// other Action, even a missing one, counts as an announcement and writes the row. A message that
// cannot be parsed or lacks its UUID makes the JSON library throw, and the catch keeps this from
// reaching the native caller.
void NetworkManager::OnDLNADeviceHandlerCallback(const char* message, int32_t length) {
    if (!message || length <= 0) return;
    try {
        const auto event = nlohmann::json::parse(GetStringByIntPtr(message, length));
        const auto& device = event.at("Device");
        const std::string uuid = device.at("UUID").get<std::string>();
        auto* library = DataBaseManager::Singleton();
        if (event.value("Action", "") == "RemoveDLNADevice") {
            // A server that the user never entered goes with its announcements, so that a flood of them expires.
            if (library && !library->DeleteUnopenedDevice(uuid)) library->UpdateDeviceStatus(uuid, Status_Offline);
            return;
        }
        const std::string name = device.value("FriendlyName", "");
        const std::string description = device.contains("Description") ? device["Description"].dump() : "{}";
        const std::string manufacturer = device.value("Manufacturer", "");
        const std::string icon = device.value("IconURL", "");
        if (library) {
            library->AddOrUpdateDevice(uuid, name, DeviceType_DLNA, description, manufacturer, icon);
        }
        // Other media servers end here, with their row written. For a PC the steps below may add a
        // second row under another id, and an exception in them leaves the first row in place.
        if (manufacturer != "ZORVIX STUDIO") return;
        // The PC program announces itself over DLNA too: ask it as a PC server.
        const std::string control = device.at("Description").value("ControlURL", "");
        const std::string ip = HelperScript::ExtractIPAddress(control).value_or("");
        NewQuillcastManager::DoDetectDevice(
            ip,
            [ip, name, description, manufacturer, icon] {
                auto* rows = DataBaseManager::Singleton();
                const std::string id = ip + "&&zorvix&&dir_node&&";
                // The library is looked up again, not captured, because it may be gone by the time
                // the answer comes. An id that it calls custom keeps its row as it is.
                if (!rows || rows->IsCustomQuillcastDevice(id)) return;
                rows->AddOrUpdateDevice(id, name, DeviceType_Quillcast, description, manufacturer, icon);
            },
            nullptr);
    } catch (const std::exception& error) {
        LogHelper::Error("OnDLNADeviceHandlerCallback Exception:{}", error.what());
    }
}

void NetworkManager::SingletonAwake() {
    _daemonThread = std::jthread(DLNADaemon, DaemonIntervalMs);
    StartRoutine(CheckNetWorkState());
}

void NetworkManager::OnEnable() {
    // Enabling the object again must not start a second routine beside a running one, as both
    // would take entries from the same queue.
    if (!_downloadThumbnailCoroutine.IsRunning())
        _downloadThumbnailCoroutine = StartRoutine(DownloadNetworkThumbnailCoroutine());
}

void NetworkManager::Update() {
    // The receivers need the renderer's description files, which start-up puts in place a few frames from now.
    if (!_isCastingChecked && MediaRenderer::IsReady) {
        _isCastingChecked = true;
        if (PlayerPrefsSetting::GetIsAllowDlnaCasting())
            CastReceivers::Start(PlayerPrefsSetting::GetDlnaCastDeviceName());
    }
    if (_isNetworkRegistered) return;
    _isNetworkRegistered = true;
    // The PC program's DLNA servers of the last run are forgotten before the search can find this run's, which it
    // reports once only. Each callback is in place before its library starts, so that no report is lost.
    if (auto* library = DataBaseManager::Singleton()) library->DeleteOriginDlnaQuillcast();
    DLNAManager::Startup(OnDLNADeviceHandlerCallback);
    platform::smb::SetLoginLookup(SavedLogin);
    SMBManager::Startup(OnAddSMBDeviceCallback, OnRemoveSMBDeviceCallback);
}

// Undoes only what Update got to: the search libraries are shut down if they were started, and the
// receivers are stopped once the casting check was made, whether or not it started them.
void NetworkManager::SingletonDestroy() {
    if (_isNetworkRegistered) {
        DLNAManager::Shutdown();
        SMBManager::Shutdown();
    }
    if (_isCastingChecked) CastReceivers::Stop();
    _downloadThumbnailCoroutine.Stop();
    _daemonThread.request_stop();
    if (_daemonThread.joinable()) _daemonThread.detach();
}

void NetworkManager::DLNADaemon(std::stop_token stop, int intervalMs) {
    std::mutex idle;
    std::condition_variable_any wake;
    std::unique_lock hold(idle);
    while (!wake.wait_for(hold, stop, std::chrono::milliseconds(intervalMs), [] { return false; })) {
        if (!Singleton()) return;
        auto* library = DataBaseManager::Singleton();
        if (!library) continue;
        bool isServerOnline = false;
        for (const RecordPtr& record : library->GetDevicesWithStatus(Status_Online)) {
            // The cast leaves other kinds out: an online SMB server does not keep the search from
            // restarting.
            const auto server = RecordCast<DLNADeviceInfo>(record);
            // The headset's own renderer does not count as a server.
            if (server && !server->controlURL.value_or("").starts_with("http://127.0.0.1")) {
                isServerOnline = true;
                break;
            }
        }
        if (isServerOnline) continue;
        LogHelper::Info("No media server is online: the DLNA search starts again");
        DLNAManager::Restart();
    }
}

// Only logs. The state starts as unreachable, so a headset that is online at start-up logs a
// change after the first second, and one that is offline logs nothing until it connects.
platform::Routine NetworkManager::CheckNetWorkState() {
    bool isValid = false;
    for (;;) {
        co_await platform::Delay(1);
        if (const bool now = GetNetworkValid(); now != isValid) {
            isValid = now;
            LogHelper::Warning("IsNetWorkVaild Change To : {}", isValid ? "True" : "False");
        }
    }
}

void NetworkManager::EnqueueDlnaThumbnail(std::string mediaUrl, std::string thumbnailUrl) {
    std::lock_guard lock(_thumbnailLock);
    _dlnaThumbnailQueue.emplace_back(std::move(mediaUrl), std::move(thumbnailUrl));
}

platform::Routine NetworkManager::DownloadNetworkThumbnailCoroutine() {
    for (;;) {
        std::optional<std::pair<std::string, std::string>> next;
        {
            // The lock covers just the queue and ends before any co_await below; held over a
            // suspension, it would block EnqueueDlnaThumbnail until the routine resumed.
            std::lock_guard lock(_thumbnailLock);
            if (!_dlnaThumbnailQueue.empty()) {
                next = std::move(_dlnaThumbnailQueue.front());
                _dlnaThumbnailQueue.pop_front();
            }
        }
        if (!next) {
            co_await platform::Delay(1);
            continue;
        }
        const auto* thumbnails = VideoInfoToolManager::Singleton();
        // An entry met while thumbnails are off, or without a picture address, is dropped, not put
        // back. There is no wait here, so a queue of such entries empties in one go.
        if (!thumbnails || !thumbnails->IsAllowGetTumbnail || next->second.empty()) continue;
        const std::string media = next->first;
        CoroutineManager::StartCoroutine(
            GetDlnaCustomThumbnailTask(next->first, next->second),
            {.onSucceed =
                 [this, media] {
                     {
                         // Frees the slot that the task took for this file. The task does not free
                         // it itself, so both callbacks must; a slot left behind would go on
                         // counting against picHttpConcurrentLimit.
                         std::lock_guard lock(_thumbnailLock);
                         picHttpConcurrentSet.erase(media);
                     }
                     LogHelper::Info("GetDlnaCustomThumbnailTaskSuccess! Info.PathOrUrl:{}", media);
                 },
             .onException =
                 [this, media](const std::exception& error) {
                     {
                         std::lock_guard lock(_thumbnailLock);
                         picHttpConcurrentSet.erase(media);
                     }
                     if (std::string_view(error.what()) == "Timeout") {
                         LogHelper::Error("GetDlnaCustomThumbnail timeOut url : {}", media);
                     }
                     LogHelper::Error("GetDlnaCustomThumbnailTaskFail! Info.PathOrUrl:{}", media);
                 },
             .timeout = 120,
             .priority = CM::CoroutinePriority::GetPictureThumbnail});
        co_await platform::NextFrame();
    }
}

Job<> NetworkManager::GetDlnaCustomThumbnailTask(std::string mediaUrl, std::string thumbnailUrl) {
    const auto* thumbnails = VideoInfoToolManager::Singleton();
    if (!thumbnails || !thumbnails->IsAllowGetTumbnail) co_return;
    // The count and the insertion share one lock, so two waiting tasks cannot both take the last
    // free slot. If the limit were 3, a fourth file would wait here until a callback erased one of
    // the three.
    co_await CM::WaitUntil([this, mediaUrl] {
        std::lock_guard lock(_thumbnailLock);
        if (picHttpConcurrentSet.size() >= picHttpConcurrentLimit) return false;
        picHttpConcurrentSet.insert(mediaUrl);
        return true;
    });
    // The download fails after 120 s itself; the scheduler's time-out counts the wait for the slot as well.
    const std::optional<std::string> bytes = co_await DownloadFileWithSizeLimit(thumbnailUrl);
    // An empty answer counts as a failure: the exception leads to onException, and no empty
    // picture is stored for the file.
    if (!bytes || bytes->empty()) throw std::runtime_error("GetDlnaCustomThumbnail no bytes: " + mediaUrl);
    PictureInfoTool::PngInsertDb({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, mediaUrl);
}

void NetworkManager::EnterNetworkDevice(const DevicePtr& device) {
    if (device) SetCurDeviceInfo(device);
    const DevicePtr current = CurDeviceInfo();
    if (!current) return;
    _isDeviceInterface = false;
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::NetworkDirectory);
    ActionManager::ReSetFadeAlpha.Raise();
    FileScrollViewManager::Singleton()->SetCurrentPath(ScrollViewType::NetworkDirectory, current->PathOrUrl);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void NetworkManager::EnterNetworkDirectory(const DevicePtr& device, const std::string& folderPath,
                                           const std::string& folderUrl) {
    // An empty folderPath or a folderUrl without a backslash opens the server's root. Otherwise
    // "uuid" and "Films\New" become "uuid\Films\New", the form that PathBelowDevice takes apart
    // again.
    const bool isRoot = folderPath.empty() || !strings::Contains(folderUrl, "\\");
    EnterNetworkDirectory(device, isRoot ? device->PathOrUrl : device->PathOrUrl + '\\' + folderPath);
}

// A path without this device's id is refused before anything changes, so that the current device
// and the list path go on naming the same server. The device must not be null.
void NetworkManager::EnterNetworkDirectory(const DevicePtr& device, const std::string& currentPath) {
    if (!strings::Contains(currentPath, device->PathOrUrl)) {
        LogHelper::Warning("Try to EnterNetworkDirectory: {} while device_id: {}", currentPath, device->PathOrUrl);
        return;
    }
    SetCurDeviceInfo(device);
    _isDeviceInterface = false;
    ScrollViewManager::Singleton()->SetCurScrollViewType(ScrollViewType::NetworkDirectory);
    FileScrollViewManager::Singleton()->SetCurrentPath(ScrollViewType::NetworkDirectory, currentPath);
    ActionManager::OnIsDeviceInterfaceChanged.Raise(false);
}

void NetworkManager::EnterQuillcastSelectPage(const DevicePtr& device) {
    if (device) {
        std::lock_guard lock(_lock);
        _curQuillcastDevice = device;
    }
    _isQuillcastFilesShown = false;
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
    // Back from the files, the page shows the picture of the PC that is current, not that of none.
    NetworkUIManager::SetSelectPageIcon(CurQuillcastDevice());
}

void NetworkManager::EneterQuillcastFiles() {
    const DevicePtr device = CurQuillcastDevice();
    if (!device) return;
    _isQuillcastFilesShown = true;
    // Only this record type is connected here, and BackToQuillcastScrollView closes the connection
    // for the same type, so the two checks must stay alike.
    if (const auto older = RecordCast<QuillcastServerInfo>(device)) {
        OldQuillcastManager::Singleton()->SendConnectToServer(older);
    }
    ScrollViewManager& views = *ScrollViewManager::Singleton();
    views.SetCurrentQuillcastFileTab(QuillcastFileTab::AllFiles);
    views.SetCurScrollViewType(ScrollViewType::QuillcastAllFiles);
    FileScrollViewManager::Singleton()->SetFileListFromDBAndUpdate(ScrollViewType::QuillcastAllFiles);
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void NetworkManager::BackToQuillcastScrollView() {
    // The socket is closed first, while the current PC still tells its type; once the pointer is
    // cleared, the cast would yield null and the connection would stay open.
    if (RecordCast<QuillcastServerInfo>(CurQuillcastDevice())) OldQuillcastManager::Singleton()->CloseWebSocket();
    {
        std::lock_guard lock(_lock);
        _curQuillcastDevice = nullptr;
    }
    _isQuillcastFilesShown = false;
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // Both browses stop before the lists are emptied, so that a late result does not fill them
    // again for a PC that is no longer current.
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

// At the server's root there is no share to name, so this returns IPC$, SMB's standard share for
// inter-process communication, over which a server's shares are listed. For "host\Media\Films" the
// result is "Media\Films".
std::string NetworkManager::GetSMBNetworkPath() {
    const std::string path = GetRelativeNetworkPath();
    return path.empty() ? "IPC$" : path;
}

// Files the id under the folder now on show plus folderName, so it must be called while the list
// still shows the parent. With "uuid\Films" on show, "New" and "42" record "Films\New" as 42.
void NetworkManager::RecordDLNAServerID(const std::string& folderName, const std::string& itemId) {
    RecordItemId(CurDeviceInfo(), GetRelativeNetworkPath(), folderName, itemId);
}

void NetworkManager::RecordQuillcastFilesDLNAServerID(const std::string& folderName, const std::string& itemId) {
    RecordItemId(CurQuillcastDevice(), GetQuillcastFilesRelativePath(), folderName, itemId);
}

OptionalText NetworkManager::GetDLNANetworkPath() {
    const auto* hub = Singleton();
    const auto paths = hub ? RecordCast<DlnaPathMap>(hub->CurDeviceInfo()) : nullptr;
    return paths ? paths->GetItemIDByDLNAPath(GetRelativeNetworkPath()) : std::nullopt;
}

OptionalText NetworkManager::GetQuillcastFilesDLNANetworkPath() {
    const auto* hub = Singleton();
    const auto paths = hub ? RecordCast<DlnaPathMap>(hub->CurQuillcastDevice()) : nullptr;
    return paths ? paths->GetItemIDByDLNAPath(GetQuillcastFilesRelativePath()) : std::nullopt;
}

Handle NetworkManager::DoBrowseDLNAFolder(const std::string& objectId, const DLNADeviceInfo& device) {
    auto* channels = ChannelScrollViewManager::Singleton();
    auto* lists = FileScrollViewManager::Singleton();
    // The cookie is the list path at the time of the request. In the network channel it must exist
    // and not be empty, in the PC's folder view it must merely exist, and elsewhere this initial
    // value passes the check. A refused request returns an empty handle.
    std::optional<std::string> cookie = std::string();
    if (channels && lists && channels->CurChannelType() == ChannelType::Network) {
        cookie = lists->GetCurrentPath(ScrollViewType::NetworkDirectory);
    } else if (channels && lists && channels->CurChannelType() == ChannelType::Quillcast &&
               ScrollViewManager::Singleton()->CurScrollViewType() == ScrollViewType::QuillcastDirectory) {
        cookie = lists->GetCurrentPath(ScrollViewType::QuillcastDirectory);
    }
    if (!cookie || (channels && channels->CurChannelType() == ChannelType::Network && cookie->empty())) {
        LogHelper::Warning("Cannot Find Location In _DlnaLocationDic");
        return {};
    }
    LogHelper::Info("DoBrowseDLNAFolder device:{} serverItemID:{}", device.PathOrUrl, objectId);
    return CoroutineManager::StartCoroutine(
        DLNAManager::Browse2(
            {.uuid = device.PathOrUrl, .objid = objectId, .controlURL = device.controlURL.value_or("")}, *cookie),
        {.priority = CM::CoroutinePriority::Browse});
}

void NetworkManager::DoGetKeyStore(SMBDeviceInfo& device) {
    // FillLogin makes the same test, but returning here also leaves _isLoginFromKeyboard as it is:
    // a name typed by the user keeps its mark, while a lookup clears it.
    if (!device.Username.value_or("").empty()) return;
    FillLogin(device, device.PathOrUrl, "anonymous");
    if (auto* hub = Singleton()) hub->_isLoginFromKeyboard = false;
}

void NetworkManager::DoGetWebDavKeyStore(WebDavDeviceInfo& device) {
    FillLogin(device, device.PathOrUrl, "");
}

void NetworkManager::SetSMBLoginSettings(bool remember, bool typed) {
    if (const auto login = RecordCast<LoginFields>(CurDeviceInfo())) login->IsNeedToSave = remember;
    _isLoginFromKeyboard = typed;
}

// Tells whether a file fits the account that the current server is signed in with. A user name
// inside the address wins over the one passed in: an address that names ann, passed with user bob,
// is judged as ann, so a server signed in as bob shows the account error and the result is false.
// Without a current device, or with a media server, there is no account to compare and the file
// passes.
bool NetworkManager::JudgeCurrentVideoCanUse(const std::string& url, const OptionalText& user) const {
    const DevicePtr device = CurDeviceInfo();
    if (!device || device->Is<DLNADeviceInfo>()) return true;
    if (url.empty()) return false;
    const auto address = ShareAddress::Parse(url);
    std::string name = user.value_or("");
    if (address && address->credentials) name = address->credentials->user;
    if (const auto webdav = RecordCast<WebDavDeviceInfo>(device)) {
        // An address that cannot be parsed, or that is an SMB one, is not judged against a WebDAV
        // account, and neither is one without a user name.
        if (!address || address->IsSmb() || name.empty() || name == webdav->Username) return true;
        ShowWrongAccount();
        NetworkUIManager::OnShowLoginUI.Raise(ServerKind::WebDav, false);
        return false;
    }
    if (const auto smb = RecordCast<SMBDeviceInfo>(device)) {
        // Rows from the library carry no user: the signed-in account is the one that listed them.
        if (name.empty() || name == smb->Username) return true;
        ShowWrongAccount();
        LoginErrorUIShow();
        return false;
    }
    return false;
}

void NetworkManager::LoginErrorUIShow() {
    // There are three cases: a closed login is opened, one open in advanced mode is told of a
    // password error, and one open in plain mode gets its loading event with false.
    if (!NetworkUIManager::IsSMBLoginUIShow) {
        NetworkUIManager::ShowSMBLoginUI(false);
    } else if (NetworkUIManager::IsSMBLoginAdvanceMode) {
        NetworkUIManager::OnSMBPasswordError.Raise();
    } else {
        NetworkUIManager::OnSMBLoading.Raise(false);
    }
}

// Brings the stored contents of one folder in line with a fresh listing: rows no longer listed go
// first, then changed folders are updated, and new entries are inserted last. The listing must be
// complete, since whatever it lacks counts as gone; an empty one removes all that the library
// returns for folderPath and these types.
void NetworkManager::DealNetworkFileToDB2(const RecordList& all, const std::vector<std::string>& videoUrls,
                                          const std::vector<std::string>& pictureUrls,
                                          const std::vector<DirectoryPtr>& folders, const std::string& folderPath,
                                          VideoType videoType, FileFolderType folderType,
                                          std::span<const VideoPtr> newVideos,
                                          std::span<const PicturePtr> newPictures) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // Stored minus listed: with a, b and c stored and a and c listed, b is returned. The stored
    // list is taken by value, so erasing from it changes nothing else.
    auto missing = [](UrlList stored, const std::vector<std::string>& listed) {
        const std::set<std::string> keep(listed.begin(), listed.end());
        std::erase_if(stored, [&](const std::string& url) { return keep.contains(url); });
        return stored;
    };
    // A file that left this folder may still be listed in another one, as a media server lists a film under its
    // folder and under "All videos": only its listing here ends, and its row goes with its last listing.
    if (const UrlList gone = missing(library.GetVideoUrlByPath(folderPath, videoType), videoUrls); !gone.empty()) {
        library.DeleteVideoAt(folderPath, gone);
    }
    if (const UrlList gone = missing(library.GetPictureUrlByPath(folderPath, videoType), pictureUrls); !gone.empty()) {
        library.DeletePictureAt(folderPath, gone);
    }
    std::map<std::string, DirectoryPtr> listed;
    // The first folder wins where a url is listed twice, so it is inserted or updated once.
    for (const DirectoryPtr& folder : folders) listed.try_emplace(folder->PathOrUrl, folder);
    std::vector<std::string> folderUrls;
    for (const auto& [url, folder] : listed) folderUrls.push_back(url);
    if (const UrlList gone = missing(library.GetDirectoryUrlByPath(folderPath, folderType), folderUrls);
        !gone.empty()) {
        library.DeleteDirectory(gone);
    }
    std::vector<DirectoryPtr> fresh;
    const std::unordered_map<std::string, DirectoryPtr> storedFolders = library.GetDirectories(folderUrls);
    for (const auto& [url, folder] : listed) {
        // Folders are matched by url, not by name, so a renamed folder is found as stored and
        // handled as a rename below, not as one folder gone and another new.
        const auto found = storedFolders.find(url);
        const DirectoryPtr stored = found == storedFolders.end() ? nullptr : found->second;
        if (!stored) {
            fresh.push_back(folder);
            continue;
        }
        bool changed = false;
        if (stored->SortTime != folder->SortTime) {
            stored->SortTime = folder->SortTime;
            changed = true;
        }
        if (stored->FileName() != folder->FileName()) {
            // The old location is built before the name is overwritten. After a rename of "Old" to
            // "New" in "uuid\Films", the listings kept under "uuid\Films\Old" would belong to no
            // folder any more, so they are removed here.
            const std::string oldLocation = folderPath + "\\" + stored->FileName();
            stored->SetFileName(folder->FileName());
            changed = true;
            library.DeleteVideoRelatedLocation(oldLocation);
            library.DeleteDirRelatedLocation(oldLocation);
        }
        if (changed) library.UpdateDirectory(*stored);
    }
    // The full listing counts too: with nothing new among the entries, a non-empty one is still
    // passed on.
    if (!fresh.empty() || !newVideos.empty() || !newPictures.empty() || !all.empty()) {
        library.InsertShownListing(fresh, newVideos, newPictures, all);
    }
}

}  // namespace RidizuZO
