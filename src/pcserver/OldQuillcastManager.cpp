/*
 * Finds older PCs by UDP and talks to one of them over a WebSocket. A routine sends a search every
 * 5 s, and a thread of its own gathers the answers into a bounded list. Once a session is open,
 * each answer leads to the next step: the accepted device asks for the media list, and that list
 * fills the maps of videos, subtitles and thumbnails. A folder request waits on a pool thread
 * until the socket's handler stores the reply, and resolves its media ids through those maps, so
 * the media list has to come first. Results reach the views through the main thread's queue.
 */
#include "pcserver/OldQuillcastManager.h"

#include <fmt/format.h>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/QuillcastRecords.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/legacy/LegacyCommands.h"
#include "pcserver/legacy/QuillcastWebScocketModel.h"
#include "platform/core/ThreadPool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UdpSocket.h"
#include "platform/system/SystemInfo.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

using namespace LegacyCommands;

namespace {

constexpr auto FolderReplyPatience = std::chrono::seconds(5);
constexpr double SearchSeconds = 5;

/// The PC that the current channel has entered, if it is an older one.
std::shared_ptr<QuillcastServerInfo> CurrentLegacyPc() {
    const ChannelType channel = ChannelScrollViewManager::Singleton()->CurChannelType();
    const NetworkManager& network = *NetworkManager::Singleton();
    // The cast gives null if the entered device is of another kind, so each caller tests the
    // result.
    if (channel == ChannelType::Network) return RecordCast<QuillcastServerInfo>(network.CurDeviceInfo());
    if (channel == ChannelType::Quillcast) return RecordCast<QuillcastServerInfo>(network.CurQuillcastDevice());
    return nullptr;
}

}  // namespace

// The folder request in progress, shared by the pool thread that waits and the socket's handler
// that stores the answer. `reply` stays absent when the wait runs out. The handler gives an answer
// to the current request without looking at `id`, so only one may be under way at a time.
struct OldQuillcastManager::FolderRequest {
    std::string id;
    std::optional<std::string> reply;  ///< The first argument of the answer, as JSON.
};

OldQuillcastManager::OldQuillcastManager() = default;
OldQuillcastManager::~OldQuillcastManager() = default;

void OldQuillcastManager::Start() {
    const SystemInfo system = SystemInfo::Read();
    _deviceIMEI = system.uniqueIdentifier;
    _deviceName = system.deviceName;
    // Made before the search address is checked, so a session can still be opened when no search
    // runs.
    _webSocketModel = std::make_unique<QuillcastWebScocketModel>();
    _searchAddress = PlayerPrefsSetting::GetQuillcastSearchAddress();
    if (_searchAddress.empty()) return;
    try {
        // If the socket or the search message cannot be made, neither the search nor the thread
        // starts, and the null socket tells `SingletonDestroy` that there is nothing to close.
        _udpReceiveClient = std::make_shared<UdpSocket>(UdpSocket::Options{.port = UdpReceivePort, .broadcast = true});
        _sendData = CmdSearch(_deviceIMEI);
    } catch (const std::exception& error) {
        _udpReceiveClient.reset();
        return LogHelper::Warning("OldQuillcastManager StartReceiveServer Failed, Exception:{}", error.what());
    }
    StartRoutine(SearchRoutine());
    // The thread uses this object's members, so it must be joined before they are destroyed.
    _receiveThread = std::thread([this, socket = _udpReceiveClient] { ReceiveLoop(); });
}

void OldQuillcastManager::SingletonDestroy() {
    // Closing has to come before joining: the loop may wait in `Receive` for up to a year, and the
    // join would wait along with it.
    if (_udpReceiveClient) _udpReceiveClient->Close();
    if (_receiveThread.joinable()) _receiveThread.join();
}

Routine OldQuillcastManager::SearchRoutine() {
    for (;;) {
        try {
            // If making the socket throws, the pointer stays null and the next round tries again.
            // A failed send keeps the socket. The delay stands outside the `try`, so a failing
            // round also waits its 5 s instead of spinning.
            if (!_udpSendClient) _udpSendClient = std::make_unique<UdpSocket>(UdpSocket::Options{.broadcast = true});
            _udpSendClient->SendTo(_sendData, _searchAddress, UdpSendPort);
        } catch (const std::exception& error) {
            LogHelper::Warning("OldQuillcastManager search failed: {}", error.what());
        }
        co_await Delay(SearchSeconds);
    }
}

void OldQuillcastManager::ReceiveLoop() {
    // A result without a datagram ends the loop and so the thread; a refused or repeated answer
    // only leads to the next wait.
    while (const auto datagram = _udpReceiveClient->Receive(std::chrono::hours(24 * 365))) {
        std::string error;
        const auto server = CmdSearchResult(datagram->bytes, error);
        if (!server) {
            LogRefusal(fmt::format("OldQuillcastManager ReceiveMessage Error msg:{}", error));
            continue;
        }
        // A PC answers for itself: the session goes to the address that the answer came from, and one host, or a
        // flood of forged answers, cannot fill the list.
        const std::string& sender = datagram->host;
        // A PC that names A as its address and lists A and B is accepted from B, and its address
        // becomes B. The same answer from C is refused. The change has to come before the counting
        // below and before any connection, as both go by `Ip`.
        if (server->Ip != sender) {
            if (std::ranges::find(server->Ips, sender) == server->Ips.end()) {
                LogRefusal(fmt::format("OldQuillcastManager ignores an answer from {} for {}", sender, server->Ip));
                continue;
            }
            server->Ip = sender;
        }
        {
            // One lock spans the search for duplicates, the counting and the insertion, so the
            // list cannot change between them. A PC answers every search, and from its second
            // answer on it stops at `isKnown`, without another event.
            std::lock_guard lock(_serversLock);
            const bool isKnown = std::ranges::any_of(
                _currentOldQuillcasts, [&](const auto& known) { return known->PathOrUrl == server->PathOrUrl; });
            if (isKnown) continue;
            const auto fromSender =
                std::ranges::count_if(_currentOldQuillcasts, [&](const auto& known) { return known->Ip == sender; });
            // The sender's own limit is tested first, so `MakeRoomFor`, which removes an entry,
            // runs only for a sender below that limit and with the list full.
            if (fromSender >= MostPcsPerHost || (_currentOldQuillcasts.size() >= MostPcs && !MakeRoomFor(sender))) {
                continue;
            }
            _currentOldQuillcasts.push_back(server);
        }
        LogHelper::Warning("OldQuillcastManager add  serverInfo：{}", server->Ip);
        // Raised after the lock is released, so a handler may call `CurrentOldQuillcasts`, which
        // takes the same lock.
        ActionManager::OnQuillcastServerInfoUpdate.Raise(server);
    }
}

// The caller must hold `_serversLock`, which also guards `_openedPcs`. If A holds three PCs, B one
// and the sender none, A's newest is erased and the sender's PC can take its place.
bool OldQuillcastManager::MakeRoomFor(const std::string& sender) {
    std::map<std::string, long> held;
    for (const auto& known : _currentOldQuillcasts) ++held[known->Ip];
    const long mine = held[sender];
    // The newest PC of the address that holds the most gives way, if that address still holds more than the sender.
    auto victim = _currentOldQuillcasts.end();
    for (auto known = _currentOldQuillcasts.begin(); known != _currentOldQuillcasts.end(); ++known) {
        // An address with just one more than the sender is spared, since 2 against 1 would merely
        // turn into 1 against 2. PCs that have been opened are spared as well.
        if (held[(*known)->Ip] <= mine + 1 || std::ranges::find(_openedPcs, (*known)->PathOrUrl) != _openedPcs.end()) {
            continue;
        }
        // New PCs are added at the end, so `>=` lets the later of two equal candidates win.
        if (victim == _currentOldQuillcasts.end() || held[(*known)->Ip] >= held[(*victim)->Ip]) victim = known;
    }
    // Without a candidate the list stays as it is and the caller drops the answer; the PC may get
    // in with a later one.
    if (victim == _currentOldQuillcasts.end()) return false;
    _currentOldQuillcasts.erase(victim);
    return true;
}

void OldQuillcastManager::LogRefusal(const std::string& line) {
    const auto now = std::chrono::steady_clock::now();
    // Within the interval refusals are only counted. If 40 come in that time, the next one after
    // it first logs the 40 and then its own line. Both calls come from `ReceiveLoop`, so the
    // counter and the time need no lock.
    if (now - _lastRefusalLog < std::chrono::seconds(RefusalLogSeconds)) {
        ++_refusalsUnlogged;
        return;
    }
    if (_refusalsUnlogged > 0) {
        LogHelper::Warning("OldQuillcastManager refused {} more answers in the last {} s", _refusalsUnlogged,
                           RefusalLogSeconds);
    }
    LogHelper::Warning("{}", line);
    _lastRefusalLog = now;
    _refusalsUnlogged = 0;
}

std::vector<std::shared_ptr<QuillcastServerInfo>> OldQuillcastManager::CurrentOldQuillcasts() const {
    std::lock_guard lock(_serversLock);
    return _currentOldQuillcasts;
}

void OldQuillcastManager::SendConnectToServer(const std::shared_ptr<QuillcastServerInfo>& server) {
    if (!server || !_webSocketModel) return;
    const std::string address = "ws://" + server->Ip + ":" + server->Port;
    // A live session with the same PC is kept; one with another PC is closed before the new one
    // opens.
    if (_webSocketModel->IsSocketAlive()) {
        if (_webSocketModel->Address() == address) return;
        _webSocketModel->CloseWebSocket();
    }
    {
        const std::lock_guard lock(_serversLock);
        // Marks the PC as opened, so that `MakeRoomFor` does not remove it from the list. The test
        // keeps a second connection from adding it twice.
        if (std::ranges::find(_openedPcs, server->PathOrUrl) == _openedPcs.end())
            _openedPcs.push_back(server->PathOrUrl);
    }
    LogHelper::Debug("OldQuillcastManager, SendConnectToServer");
    // Only the first argument is passed on, as JSON text. A message without arguments passes
    // "null", which parses without error and holds no fields.
    _webSocketModel->InitWebSocket(address, [this](ServerCammandType type, const Json& data) {
        OnMessageReceived(static_cast<int>(type), data.empty() ? "null" : data[0].dump());
    });
    // The only command sent from here; the media list is asked for once the PC has answered this
    // one.
    _webSocketModel->SendMessageToServer(CmdAddDevice(_deviceIMEI, _deviceName));
}

void OldQuillcastManager::CloseWebSocket() {
    if (_webSocketModel) _webSocketModel->CloseWebSocket();
}

void OldQuillcastManager::OnMessageReceived(int code, const std::string& firstArgument) {
    const auto type = static_cast<ServerCammandType>(code);
    LogHelper::Debug("OldQuillcastManager Received Message command type: {}", CommandName(type));
    if (type == ServerCammandType::addDeviceResult) {
        // With exceptions turned off, text that is no JSON gives a discarded value instead of
        // throwing in the socket's handler.
        const Json result = Json::parse(firstArgument, nullptr, false);
        const Json* success = Find(result, "success");
        // Only a boolean true counts; a missing field or the text "true" is a failure.
        if (success && success->is_boolean() && success->get<bool>()) {
            LogHelper::Info("OldQuillcastManager send command: getMediaList");
            _webSocketModel->SendMessageToServer(CmdGetVideoList(_deviceIMEI));
        } else {
            LogHelper::Error("OldQuillcastManager AddDeviceResult failed");
        }
    } else if (type == ServerCammandType::getMediaListResult) {
        const std::shared_ptr<QuillcastServerInfo> pc = CurrentLegacyPc();
        if (!pc) return LogHelper::Warning("OldQuillcast GetVideoListResult curDevice Failed");
        // The component may be gone by the time the list has been read, so `self` is tested again
        // in the queued call.
        const Ref<OldQuillcastManager> self(*this);
        CoroutineManager::StartCoroutine(ReadMediaList(firstArgument),
                                         {.onSucceed =
                                              [self](std::shared_ptr<MediaList> list) {
                                                  UIThread::Singleton()->Enqueue([self, list] {
                                                      if (self) self->TakeMediaList(*list);
                                                  });
                                              },
                                          .priority = CoroutinePriority::ReadDB});
    } else if (type == ServerCammandType::updateItemListFromTree) {
        // Without a waiting request, for instance after a timeout, the answer is dropped. The
        // reply is written under the lock that the waiting thread holds when it tests for it, so
        // the wake-up cannot be missed.
        std::lock_guard lock(_replyLock);
        if (!_getDirData) return;
        _getDirData->reply = firstArgument;
        _autoEvent.notify_all();
    } else {
        // The PC also tells its other clients what it plays and what it deletes; the headset leaves that alone.
        const Json record = Records::Read(RecordOfCommand(type), Json::parse(firstArgument, nullptr, false));
        LogHelper::Debug("OldQuillcastManager leaves {} alone: {}", CommandName(type), record.dump());
    }
}

Job<std::shared_ptr<OldQuillcastManager::MediaList>> OldQuillcastManager::ReadMediaList(std::string text) {
    constexpr std::size_t ItemsAtAStep = 500;
    // A list of thousands of items takes longer to parse than a step of the worker may last.
    auto parsed = ThreadPool::Shared().Run([text = std::move(text)] { return Json::parse(text, nullptr, false); });
    co_await CM::WaitUntil([&parsed] { return IsReady(parsed); });
    auto list = std::make_shared<MediaList>();
    std::vector<VideoPtr> fresh;
    try {
        const Json result = parsed.get();
        if (result.is_discarded()) throw std::invalid_argument("the media list is no JSON");
        const Json* items = Find(result, "list");
        const Json none = Json::array();
        // A missing "list", or one that is no array, counts as empty. `none` is a named object so
        // that the reference does not outlive what it refers to.
        const Json& all = items && items->is_array() ? *items : none;
        DataBaseManager& library = *DataBaseManager::Singleton();
        std::size_t index = 0;
        for (const Json& item : all) {
            // Gives way at items 500, 1000 and so on: 1200 items make two pauses. Items that
            // cannot be read count as well.
            if (++index % ItemsAtAStep == 0) co_await CM::NextStep();
            std::optional<MediaItem> media;
            try {
                media = CmdVideonfo(item);
            } catch (const std::exception& error) {
                // One item that cannot be read leaves the others listed.
                LogHelper::Warning("GetVideoListResult error message : {}", error.what());
            }
            if (!media) continue;
            const std::string& address = media->video->PathOrUrl;
            // Of two items with one address, the first stands.
            if (!list->byId.try_emplace(media->mediaId, media->video).second) continue;
            if (!media->subtitles.empty()) list->subtitles.try_emplace(address, media->subtitles);
            if (!media->thumbnail.empty()) list->thumbnails.try_emplace(address, media->thumbnail);
            // Taken once, from the first item: the four characters after the last colon, so
            // "pc:8090/film.mp4" gives "8090".
            if (!list->videoPort) list->videoPort = address.substr(address.rfind(':') + 1, 4);
            // Only addresses without a row are collected, so stored rows are not written again.
            if (!library.GetVideoMeta(address)) fresh.push_back(media->video);
            list->videos.push_back(media->video);
        }
    } catch (const std::exception& error) {
        // The job goes on with what it has gathered so far, so text that is no JSON yields an
        // empty list and not a failed job.
        LogHelper::Warning("GetVideoListResult error message : {}", error.what());
    }
    if (!fresh.empty()) {
        auto insert = ThreadPool::Shared().Run(
            [fresh = std::move(fresh)] { DataBaseManager::Singleton()->InsertVideoMeta(fresh); });
        // The list is handed over only after the insert has finished, because `FolderJob` looks
        // its videos up in the library and leaves out those without a row.
        co_await CM::WaitUntil([&insert] { return IsReady(insert); });
        insert.get();
    }
    co_return list;
}

void OldQuillcastManager::TakeMediaList(const MediaList& list) {
    // Everything is replaced, not merged, so nothing of the former list remains. The thumbnails
    // alone are swapped under a lock, the one under which `DownLoadThumnail` reads them.
    allVideos = list.videos;
    _id2info = list.byId;
    QuillcastVideoSubtitleDic = list.subtitles;
    {
        std::lock_guard lock(_thumbnailLock);
        _thumbnailDowloadpathDic = list.thumbnails;
    }
    IDandPathDic.clear();
    // Asked again because the user may have left the PC since the list arrived. The maps are then
    // up to date, but no view is touched.
    const std::shared_ptr<QuillcastServerInfo> pc = CurrentLegacyPc();
    if (!pc) return;
    if (list.videoPort) pc->VideoPort = *list.videoPort;
    IDandPathDic.try_emplace(pc->Ip, "");
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // The Quillcast channel gets the whole list at once, while the network channel is only sent to
    // the PC's address.
    if (ChannelScrollViewManager::Singleton()->CurChannelType() == ChannelType::Quillcast) {
        lists.SetCurrentFileList(ScrollViewType::QuillcastAllFiles, allVideos, true, true);
    } else {
        lists.SetCurrentPath(ScrollViewType::NetworkDirectory, pc->Ip);
    }
}

Handle OldQuillcastManager::DoBrowseOldQuillcastFolder(const std::string& currentDirId, const std::string& location) {
    const auto startJob = [&] {
        const Ref<OldQuillcastManager> self(*this);
        return CoroutineManager::StartCoroutine(
            FolderJob(currentDirId, location, _id2info),
            {.onSucceed =
                 [self, location](RecordList listing) {
                     UIThread::Singleton()->Enqueue([self, location, listing = std::move(listing)] {
                         if (self) self->ShowListing(listing, location);
                     });
                 },
             .priority = CoroutinePriority::ReadDB});
    };
    // Other ids need a request to the PC. The folder of all files is served from `allVideos`, and
    // the empty handle returned for it means that no job was started.
    if (currentDirId.find("ZorvixAllFiles") == std::string::npos) return startJob();

    const ChannelType channel = ChannelScrollViewManager::Singleton()->CurChannelType();
    const ScrollViewType current = ScrollViewManager::Singleton()->CurScrollViewType();
    ScrollViewType target = ScrollViewType::NetworkDirectory;
    if (channel == ChannelType::Quillcast) {
        if (current == ScrollViewType::QuillcastAllFiles) {
            FileScrollViewManager::Singleton()->SetCurrentFileList(current, allVideos, true, true);
            return {};
        }
        target = ScrollViewType::QuillcastDirectory;
    } else if (channel != ChannelType::Network) {
        return startJob();
    }
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    // The list is set only if the target view is open at this location; otherwise the call changes
    // nothing.
    if (current == target && lists.GetCurrentPath(target) == location) {
        lists.SetCurrentFileList(target, allVideos, true, true);
    }
    return {};
}

Job<RecordList> OldQuillcastManager::FolderJob(std::string id, std::string location,
                                               std::map<std::string, RecordPtr> byId) {
    auto task = ThreadPool::Shared().Run([this, id]() -> std::optional<std::string> {
        // Held until the reply or the timeout, because there is just one place for a pending
        // request. A second folder waits here for its turn, up to 5 s for each request ahead of
        // it.
        std::lock_guard one(_lockObj);
        auto request = std::make_shared<FolderRequest>(FolderRequest{.id = id});
        {
            std::lock_guard lock(_replyLock);
            // Must be set before the command is queued, or a quick answer would find no request
            // and be dropped.
            _getDirData = request;
        }
        UIThread::Singleton()->Enqueue([this, id] {
            if (_webSocketModel) _webSocketModel->SendMessageToServer(CmdItemList(id, _deviceIMEI));
        });
        std::unique_lock lock(_replyLock);
        // The wait releases `_replyLock`, so the handler can store the reply. The condition covers
        // a reply that came before the wait began as well as a wake-up without one.
        _autoEvent.wait_for(lock, FolderReplyPatience, [&] { return request->reply.has_value(); });
        // Still under the lock, so an answer that comes after the timeout finds no request.
        _getDirData.reset();
        return request->reply;
    });
    co_await CM::WaitUntil([&task] { return IsReady(task); });
    const std::optional<std::string> reply = task.get();
    if (!reply) {
        LogHelper::Error("SendGetDirectoryData timeout");
        // Failing the job means that `onSucceed` does not run, so the view keeps what it shows
        // instead of turning empty.
        throw std::runtime_error("SendGetDirectoryData timeout");
    }
    RecordList listing;
    try {
        // Unlike the parsing of the other messages this one throws, and the handler below logs and
        // rethrows. A broken reply thus fails the job, whereas a reply without a "list" array
        // gives an empty folder.
        const Json result = Json::parse(*reply);
        const Json* entries = Find(result, "list");
        for (const Json& entry : entries && entries->is_array() ? *entries : Json::array()) {
            const Json* type = Find(entry, "type");
            const Json* entryId = Find(entry, "id");
            if (!type || !type->is_string() || !entryId || !entryId->is_string()) continue;
            if (type->get<std::string>() == "folder") {
                auto folder = std::make_shared<QuillcastDirectoryFileInfo>();
                folder->DirectoryID = entryId->get<std::string>();
                // The PC's folder id also serves as the address. The record exists only in this
                // listing, as nothing here stores it in the library.
                folder->PathOrUrl = *folder->DirectoryID;
                const Json* name = Find(entry, "name");
                folder->SetFileName(name && name->is_string() ? name->get<std::string>() : "");
                const Json* added = Find(entry, "addedTime");
                // The time comes in milliseconds and is turned into ticks; a missing time, or one
                // that is no whole number, becomes 0.
                folder->SortTime =
                    added && added->is_number_integer() ? added->get<std::int64_t>() * ticks::PerMillisecond : 0;
                folder->Location = location;
                listing.push_back(std::move(folder));
            } else if (type->get<std::string>() == "media") {
                // A media id that the last media list does not name leaves only that entry out.
                const auto known = byId.find(entryId->get<std::string>());
                if (known == byId.end()) {
                    LogHelper::Warning("OldQuillcast set media failed:{}", entryId->get<std::string>());
                    continue;
                }
                // Lists the library's row and not the record from the media list, so the entry
                // carries what is stored for the video.
                if (VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(known->second->PathOrUrl)) {
                    listing.push_back(std::move(stored));
                } else {
                    LogHelper::Warning("OldQuillcast set media failed:{}", known->second->PathOrUrl);
                }
            }
        }
    } catch (const std::exception& error) {
        LogHelper::Warning("SendGetDirectoryData Error, e: {}", error.what());
        throw;
    }
    co_return listing;
}

void OldQuillcastManager::ShowListing(const RecordList& listing, const std::string& location) {
    // The reply may have taken seconds, so the PC, the view and the location are all checked again
    // before anything is shown.
    if (!CurrentLegacyPc()) return LogHelper::Error("OldQuillcastManager SendGetDirectoryData device failed");
    const ChannelType channel = ChannelScrollViewManager::Singleton()->CurChannelType();
    // `CurrentLegacyPc` finds a PC only in the network and Quillcast channels, so whatever is not
    // the network channel is the Quillcast one here.
    const ScrollViewType view =
        channel == ChannelType::Network ? ScrollViewType::NetworkDirectory : ScrollViewType::QuillcastDirectory;
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    if (ScrollViewManager::Singleton()->CurScrollViewType() == view && lists.GetCurrentPath(view) == location) {
        lists.SetCurrentFileList(view, listing, true, true);
    }
}

void OldQuillcastManager::DownLoadThumnail(const std::string& path) {
    std::string address;
    {
        // The address is copied out under the lock, so the job never touches the map, which a new
        // media list may replace.
        std::lock_guard lock(_thumbnailLock);
        if (const auto found = _thumbnailDowloadpathDic.find(path); found != _thumbnailDowloadpathDic.end()) {
            address = found->second;
        }
    }
    // The lambda captures nothing and takes both strings as parameters. Captures would live in the
    // lambda object, which is gone after this statement, while parameters are kept in the
    // coroutine's own frame until it ends.
    CoroutineManager::StartCoroutine(
        [](std::string path, std::string address) -> Job<> {
            const VideoInfoToolManager* thumbnails = VideoInfoToolManager::Singleton();
            // A path without a known thumbnail address ends here, before any request is made.
            if (address.empty() || !thumbnails || !thumbnails->IsAllowGetTumbnail) co_return;
            auto download =
                ThreadPool::Shared().Run([address] { return HttpClient(std::chrono::seconds(15)).Get(address); });
            co_await CM::WaitUntil([&download] { return IsReady(download); });
            const HttpResponse reply = download.get();
            // A failed or empty reply writes nothing, so a thumbnail stored earlier stays.
            if (!reply.IsSuccess() || reply.body.empty()) co_return;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
            DataBaseManager::Singleton()->InsertOrReplaceCustomThumbnail(path, {bytes, reply.body.size()});
        }(path, address),
        {.priority = CoroutinePriority::DownLoadThumbnail});
}

}  // namespace RidizuZO
