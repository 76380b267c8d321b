/*
 * Browses the folders of DLNA media servers through a native library that answers by callback, and
 * turns the answers into library rows and a shown list. A browse sends its request, and the
 * callback files the reply under the request's id, where the waiting job polls for it until a
 * deadline. The reply becomes records, known ones give way to their stored rows, the library is
 * brought in step, and the list is handed to the main thread. Detection uses the same request and
 * reply to set a device's online state. The closing functions start, refresh and stop the native
 * library, mostly subject to the user's discovery setting.
 */
#include "shares/dlna/DLNAManager.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/pictures/ImageTool.h"
#include "media/records/Records.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/core/Ticks.h"
#include "platform/native/dlna/Dorvane.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO::DLNAManager {
namespace {

using BrowseRequest = Request<BrowseDLNAArgs>;
using BrowseResponse = Response<BrowseDLNAResult>;

/// Replies by request id. The callback puts one in; the waiting job takes it out, in one step under the lock.
class Responses {
public:
    static Responses& Instance() {
        static auto* table = new Responses;  // Replies may come while the process ends.
        return *table;
    }

    void Put(BrowseResponse reply) {
        std::lock_guard lock(_lock);
        // The id is copied out first, because the reply that holds it is moved into the map in the
        // same call. A second reply with the same id replaces the first.
        std::string id = reply.req_id;
        _entries.insert_or_assign(std::move(id), std::move(reply));
    }

    // Gives nothing while the reply has not come, so a waiting job can call it repeatedly. A reply
    // is handed out once, since taking it erases the entry.
    std::optional<BrowseResponse> Take(const std::string& id) {
        std::lock_guard lock(_lock);
        const auto found = _entries.find(id);
        if (found == _entries.end()) return std::nullopt;
        BrowseResponse reply = std::move(found->second);
        _entries.erase(found);
        return reply;
    }

private:
    std::mutex _lock;
    std::map<std::string, BrowseResponse> _entries;
};

// Reads the leading digits and ignores what follows, so "12ab" gives 12. Text without a leading
// number, or a number too large for 64 bits, gives 0.
int64_t Integer(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

/// Whole seconds of "h:mm:ss[.fff]"; 0 unless it has hours, minutes and seconds.
int64_t DurationOf(const std::string& text) {
    // The fraction becomes a fourth part that is never read: "1:02:03.500" splits into 1, 02, 03
    // and 500 and gives 3600 + 120 + 3 = 3723. "02:03" has two parts and gives 0.
    const std::vector<std::string> parts = strings::Split(strings::ReplaceAll(text, ".", ":"), ":");
    if (parts.size() <= 2) return 0;
    return Integer(parts[0]) * 3600 + Integer(parts[1]) * 60 + Integer(parts[2]);
}

/// The Unix epoch for no date, the smallest date for one that cannot be read.
Ticks SortTimeOf(const std::string& date) {
    if (date.empty()) return platform::ticks::UnixEpoch;
    platform::CivilTime time;
    char separator = 0;
    // The count of fields read tells the forms apart: "2023-05-01" reads 3, "2023-05-01T12:30"
    // reads 6 and leaves the seconds at their default, and a full time reads 7. A time cut off
    // after the separator or the hour reads 4 or 5 and is refused.
    const int read = std::sscanf(date.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &time.year, &time.month, &time.day,
                                 &separator, &time.hour, &time.minute, &time.second);
    if (read != 3 && read < 6) return 0;
    if (read >= 6 && separator != 'T' && separator != ' ') return 0;
    // A date that has the right form but does not exist, such as month 13, also ends as 0 if the
    // conversion yields no value.
    return platform::ticks::FromCivil(time).value_or(0);
}

// Fills the fields that videos and pictures share, from the entry's first resource. It throws when
// there is no resource or its address is refused; MakeRecords catches that, so one bad entry does
// not cost the rest of the folder.
template <class Record>
std::shared_ptr<Record> MediaRecord(const BrowseDLNAResult& entry, const std::string& location) {
    if (entry.mediaInfos.empty()) throw std::runtime_error("no resource for " + entry.filename);
    // Unescaped before anything else uses it, since this address is both what gets played and the
    // key by which the library finds the stored row.
    const std::string url = strings::ReplaceAll(entry.mediaInfos.front().url, "&amp;", "&");
    if (!IsPlayableAddress(url)) throw std::runtime_error("refused address for " + entry.filename);
    auto record = std::make_shared<Record>();
    record->SetFileName(entry.filename);
    record->ServerItemID = entry.objid;
    record->PathOrUrl = url;
    record->Location = location;
    record->SortTime = SortTimeOf(entry.date);
    return record;
}

VideoPtr VideoOf(const BrowseDLNAResult& entry, const std::string& location) {
    auto video = MediaRecord<DLNAVideoFileInfo>(entry, location);
    const MediaInfo& resource = entry.mediaInfos.front();
    video->Duration = DurationOf(resource.duration);
    video->FileSize = Integer(resource.size);
    // "1920x1080" has its x at index 4, which gives width 1920 and height 1080. Without an x both
    // keep their defaults.
    if (const auto x = resource.resolution.find('x'); x != std::string::npos) {
        video->Width = static_cast<int>(Integer(std::string_view(resource.resolution).substr(0, x)));
        video->Height = static_cast<int>(Integer(std::string_view(resource.resolution).substr(x + 1)));
    }
    // A cover with a refused address is left out, and the video is still listed.
    if (!entry.albumArtURI.empty() && IsPlayableAddress(entry.albumArtURI)) {
        video->CustomThumbnailPath = entry.albumArtURI;
    }
    return video;
}

/// Whether the browse is still about what the user sees, so that its failure may be told.
bool ConcernsShownFolder(const std::string& uuid, const std::string& cookie) {
    auto* channels = ChannelScrollViewManager::Singleton();
    auto* views = ScrollViewManager::Singleton();
    auto* lists = FileScrollViewManager::Singleton();
    auto* hub = NetworkManager::Singleton();
    if (!channels || !views || !lists || !hub) return false;
    const ScrollViewType shown = views->CurScrollViewType();
    if (channels->CurChannelType() == ChannelType::Network) {
        // Both the server and the folder must match, since the user may have opened another one
        // while the request was under way.
        const DevicePtr device = hub->CurDeviceInfo();
        return device && device->PathOrUrl == uuid && shown == ScrollViewType::NetworkDirectory &&
               lists->GetCurrentPath(ScrollViewType::NetworkDirectory) == cookie;
    }
    if (channels->CurChannelType() == ChannelType::Quillcast) {
        const DevicePtr device = hub->CurQuillcastDevice();
        if (!device || device->PathOrUrl != uuid) return false;
        if (shown == ScrollViewType::QuillcastDirectory) {
            return lists->GetCurrentPath(ScrollViewType::QuillcastDirectory) == cookie;
        }
        // The view of all files belongs to no folder, so its browse carries an empty cookie.
        return shown == ScrollViewType::QuillcastAllFiles && cookie.empty();
    }
    return false;
}

/// The views belong to the main thread, and a browse ends on a worker: what it shows or tells is handed over.
void OnMainThread(Action action) {
    // Without a UIThread the action runs at once on the caller's thread.
    if (auto* ui = UIThread::Singleton()) return ui->Enqueue(std::move(action));
    action();
}

void TellNetworkError(const std::string& uuid, const std::string& cookie) {
    // Whichever view shows the folder says that its listing failed: a server's in the network channel, a PC's seen as
    // its media server in the PC channel, where all of its files have no folder.
    if (cookie.empty()) {
        FileScrollViewManager::ReportListingFailed(ScrollViewType::QuillcastAllFiles, std::nullopt);
    } else {
        FileScrollViewManager::ReportListingFailed(ScrollViewType::NetworkDirectory, cookie);
        FileScrollViewManager::ReportListingFailed(ScrollViewType::QuillcastDirectory, cookie);
    }
    // The check runs on the main thread when the tip is due, not when the failure was noticed, so
    // a user who has moved on by then is not told.
    OnMainThread([uuid, cookie] {
        if (!ConcernsShownFolder(uuid, cookie)) return;
        TipsManager::Singleton()->ShowTips("Channel Network Login Network Error"_term, TipsManager::TipLevel::Error);
    });
}

/// Hands the listing to the view that still shows its folder. Main thread.
void ShowListing(const RecordList& shown, const std::string& cookie) {
    auto* channels = ChannelScrollViewManager::Singleton();
    auto* views = ScrollViewManager::Singleton();
    auto* lists = FileScrollViewManager::Singleton();
    if (!channels || !views || !lists) return;
    const ScrollViewType current = views->CurScrollViewType();
    // The cookie is the folder's path in the view. A listing that matches neither the channel's
    // view nor its path is dropped here; its rows are already in the library by then.
    if (channels->CurChannelType() == ChannelType::Network && current == ScrollViewType::NetworkDirectory &&
        lists->GetCurrentPath(current) == cookie) {
        lists->SetCurrentFileList(current, shown, false, true);
    } else if (channels->CurChannelType() == ChannelType::Quillcast) {
        if (current == ScrollViewType::QuillcastDirectory && lists->GetCurrentPath(current) == cookie) {
            lists->SetCurrentFileList(current, shown, false, true);
        } else if (current == ScrollViewType::QuillcastAllFiles && cookie.empty()) {
            lists->SetCurrentFileList(current, shown, true, true);
        }
    }
}

// The two failures are kept apart because Detect treats them differently: a refusal says nothing
// about the device, while silence counts as offline.
struct Answer {
    std::optional<BrowseResponse> reply;  ///< None when refused, or when no answer came in time.
    bool isRefused = false;
};

/// Sends the request and waits for its reply.
Job<Answer> Send(std::shared_ptr<const BrowseRequest> request) {
    // When the library refuses the request there is no reply to expect, so the job returns without
    // waiting for the deadline.
    if (!BrowseDLNAFolder2(request->ToJson().c_str(), OnBrowseResultCallback2)) {
        LogHelper::Warning("Arguments invalid");
        co_return Answer{.isRefused = true};
    }
    const double deadline = Clock::Now() + ReplyTimeoutSeconds;
    std::optional<BrowseResponse> reply;
    bool isLate = false;
    co_await CM::WaitUntil([&] {
        // Taking the reply removes it from the table, so it is kept in the local that outlives the
        // wait. The clock counts only when this same look found nothing, so a reply that arrives
        // right at the deadline still wins.
        reply = Responses::Instance().Take(request->req_id);
        isLate = !reply && Clock::Now() >= deadline;
        return reply.has_value() || isLate;
    });
    if (isLate) LogHelper::Warning("DLNA request {} had no answer in {} s", request->req_id, ReplyTimeoutSeconds);
    co_return Answer{.reply = std::move(reply)};
}

/// Step 3 of a browse: the stored record of an address stands in for the new one when its size is the same.
template <class Record, class Stored>
RecordPtr Reuse(const std::shared_ptr<Record>& made, const std::shared_ptr<Stored>& stored, const std::string& cookie) {
    // Gives null when there is no stored row, when it is of another kind of record, or when the
    // size differs; the caller then treats the new record as new. Equal sizes include 0 and 0,
    // which is what a server that sends no size leads to.
    if (!stored || !stored->template Is<Record>() || stored->FileSize != made->FileSize) return nullptr;
    // The stored row may have been listed under another folder, so it takes the path of the one
    // being browsed.
    stored->Location = cookie;
    return stored;
}

}  // namespace

DLNADevicesType GetDeviceTypeWithProvider(std::string_view manufacturer) {
    static constexpr std::pair<std::string_view, DLNADevicesType> Makers[] = {
        {"Microsoft Corporation", DLNADevicesType::Win10},
        {"Synology Inc", DLNADevicesType::NAS},
        {"UMS", DLNADevicesType::UMS},
        {"Plex, Inc.", DLNADevicesType::PlexTv},
        {"XBMC Foundation", DLNADevicesType::KodiTv},
        {"Emby", DLNADevicesType::EmbyVideo},
        {"Bubblesoft", DLNADevicesType::BubbleUPnP},
        {"Petr Nejedly", DLNADevicesType::Serviio},
        {"ZORVIX STUDIO", DLNADevicesType::Quillcast},
    };
    // The name must match exactly, including case and punctuation; a maker that is not in the
    // table is UnKnown.
    for (const auto& [name, kind] : Makers) {
        if (name == manufacturer) return kind;
    }
    return DLNADevicesType::UnKnown;
}

bool IsPlayableAddress(std::string_view url) {
    const std::string lower = strings::ToLower(std::string(url.substr(0, 8)));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("rtsp://");
}

DlnaListing MakeRecords(const std::vector<BrowseDLNAResult>& results, const std::string& uuid,
                        const std::string& location) {
    DlnaListing listing;
    for (const BrowseDLNAResult& entry : results) {
        // The try stands inside the loop, so an entry that throws is logged and skipped while the
        // others go on.
        try {
            switch (static_cast<MediaType>(entry.type)) {
                case MediaType::VIDEO: {
                    // A video without a resource is passed over quietly here, whereas a picture
                    // without one throws and is logged.
                    if (entry.mediaInfos.empty()) break;
                    VideoPtr video = VideoOf(entry, location);
                    if (video->CustomThumbnailPath)
                        listing.covers.emplace_back(video->PathOrUrl, *video->CustomThumbnailPath);
                    if (!entry.date.empty()) {
                        LogHelper::Info("Dlna Browse2 GetVideo date, FileName:{}, result.date:{},SortTime:{}",
                                        entry.filename, entry.date, video->SortTime);
                    }
                    std::vector<std::string> subtitles;
                    for (const std::string& subtitle : entry.subtitleURLs) {
                        if (!subtitle.empty() && IsPlayableAddress(subtitle)) subtitles.push_back(subtitle);
                    }
                    // Subtitles are tied to their video by its address, so they can be written
                    // after the video's row, whichever record ends up standing for it.
                    if (!subtitles.empty()) listing.subtitles.emplace_back(video->PathOrUrl, std::move(subtitles));
                    listing.parts.all.push_back(video);
                    listing.parts.videos.push_back(video);
                    listing.parts.videoAddresses.push_back(video->PathOrUrl);
                    break;
                }
                case MediaType::IMAGE: {
                    auto picture = MediaRecord<DLNAPictureFileInfo>(entry, location);
                    listing.parts.all.push_back(picture);
                    listing.parts.pictureAddresses.push_back(picture->PathOrUrl);
                    break;
                }
                case MediaType::CONTAINER: {
                    auto folder = std::make_shared<DLNADirectoryInfo>();
                    folder->SetFileName(entry.filename);
                    folder->ServerItemID = entry.objid;
                    // A folder has no address of its own, so one is made from the server and the
                    // object id: server "A" and object "12" give "A\12". The server's part keeps
                    // equal object ids on two servers apart.
                    folder->PathOrUrl = uuid + "\\" + entry.objid;
                    folder->Location = location;
                    folder->SortTime = SortTimeOf(entry.date);
                    listing.parts.all.push_back(folder);
                    listing.parts.folders.push_back(folder);
                    break;
                }
                default: break;
            }
        } catch (const std::exception& error) {
            LogHelper::Warning("DLNA.Resolve item failed: {}", error.what());
        }
    }
    return listing;
}

void OnBrowseResultCallback2(const char* message, std::int32_t length) {
    // A message that yields no reply is dropped, and the job that waits for it then ends by its
    // deadline.
    if (auto reply = BrowseResponse::Create(message, length)) Responses::Instance().Put(std::move(*reply));
}

// Browses one folder and carries the result through to the library and the view. The cookie is the
// folder's path: it becomes the location of each record and later decides whether the folder is
// still on show.
Job<> Browse2(BrowseDLNAArgs arguments, std::string cookie) {
    auto request = std::make_shared<const BrowseRequest>("2.0", std::move(arguments));
    LogHelper::Info("DLNA.BrowseRequest Sent: {}", request->req_id);
    // Refers into the request, which this coroutine holds until its end, so it stays valid across
    // the waits below.
    const BrowseDLNAArgs& args = request->arguments;
    const Answer answer = co_await Send(request);
    if (answer.isRefused) {
        TellNetworkError(args.uuid, cookie);
        co_return;
    }
    const std::optional<BrowseResponse>& reply = answer.reply;
    // No answer in time and an answer with an error status end alike, before the library is
    // touched, so a failed browse leaves the folder's stored rows as they were. A good reply
    // without entries goes on as an empty folder.
    if (!reply || reply->status != 0) {
        TellNetworkError(args.uuid, cookie);
        LogHelper::Warning("XML is null");
        co_return;
    }

    DlnaListing listing = MakeRecords(reply->results, args.uuid, cookie);
    DataBaseManager::Singleton()->MarkDeviceOpened(args.uuid);
    auto* hub = NetworkManager::Singleton();
    // Queued for each video that has a cover, before it is known which of them the library already
    // holds.
    for (const auto& cover : listing.covers) {
        if (hub) hub->EnqueueDlnaThumbnail(cover.first, cover.second);
    }
    DataBaseManager& library = *DataBaseManager::Singleton();
    std::vector<VideoPtr> newVideos;
    std::vector<PicturePtr> newPictures;
    int counter = 0;
    // Taken by reference, so that a stored record replaces the new one in the list itself, and the
    // view and the library then get the stored one.
    for (RecordPtr& record : listing.parts.all) {
        // Gives way after every 200 records, so a folder of 450 pauses twice and other jobs get a
        // turn during the lookups.
        if (++counter % 200 == 0) co_await CM::NextStep();
        if (const auto video = RecordCast<DLNAVideoFileInfo>(record)) {
            // A record that is reused skips both the prediction and the insert, so its stored
            // values stay.
            if (RecordPtr stored = Reuse(video, library.GetVideoMeta(video->PathOrUrl), cookie)) {
                record = stored;
                continue;
            }
            video->RcgTypeFileName = ImageTool::PredictByName(video->FileName());
            // -1 means that the file name gave no prediction, and the folder's path is tried
            // instead. Pictures fall back on their address.
            if (video->RcgTypeFileName == -1) video->RcgTypeFileName = ImageTool::PredictByName(cookie);
            video->FullScreenSBS =
                ImageTool::NamePredictFullSBSorTB(video->FileName()) || ImageTool::NamePredictFullSBSorTB(cookie);
            newVideos.push_back(video);
        } else if (const auto picture = RecordCast<DLNAPictureFileInfo>(record)) {
            if (RecordPtr stored = Reuse(picture, library.GetPictureMeta(picture->PathOrUrl), cookie)) {
                record = stored;
                continue;
            }
            picture->RcgTypeFileName = ImageTool::PredictByName(picture->FileName());
            if (picture->RcgTypeFileName == -1) picture->RcgTypeFileName = ImageTool::PredictByName(picture->PathOrUrl);
            picture->FullScreenSBS = ImageTool::NamePredictFullSBSorTB(picture->FileName()) ||
                                     ImageTool::NamePredictFullSBSorTB(picture->PathOrUrl);
            newPictures.push_back(picture);
        }
    }
    // Rows go in before the subtitles that refer to them and before the folder's rows are matched
    // to the listing.
    if (!newVideos.empty()) library.InsertVideoMeta(newVideos);
    if (!newPictures.empty()) library.InsertPictureMeta(newPictures);
    for (const auto& [video, subtitles] : listing.subtitles) library.InsertVideoSubtitleTrack(video, subtitles);

    // The new rows were written above, so the last two arguments are left at their empty defaults.
    NetworkManager::DealNetworkFileToDB2(listing.parts.all, listing.parts.videoAddresses,
                                         listing.parts.pictureAddresses, listing.parts.folders, cookie, VideoType::DLNA,
                                         FileFolderType::DLNA);
    // Must come last, because it moves the record list away. The capture owns the list, since this
    // coroutine may have ended by the time the main thread runs it.
    OnMainThread([shown = std::move(listing.parts.all), cookie] { ShowListing(shown, cookie); });
    LogHelper::Info("DLNA.Resolve End: {}", request->req_id);
}

Job<> Detect(BrowseDLNAArgs arguments) {
    auto request = std::make_shared<const BrowseRequest>("2.0", std::move(arguments));
    LogHelper::Info("DLNA.DetectRequest Sent: {}", request->req_id);
    const Answer answer = co_await Send(request);
    // A refused request leaves the stored state unchanged, as the device was never asked.
    if (answer.isRefused) co_return;
    const std::optional<BrowseResponse>& reply = answer.reply;
    // A device that answers with an empty root counts as offline, as does one that answers with an
    // error or not at all.
    const bool isOnline = reply && reply->status == 0 && !reply->results.empty();
    if (auto* library = DataBaseManager::Singleton()) {
        library->UpdateDeviceStatus(request->arguments.uuid,
                                    isOnline ? DeviceTable::Status_Online : DeviceTable::Status_Offline);
    }
}

Handle DoDetectDevice(const DLNADeviceInfo& device) {
    // Object "0" is the root, which can be asked for without knowing anything of the server's
    // folders.
    return CoroutineManager::StartCoroutine(
        Detect({.uuid = device.PathOrUrl, .objid = "0", .controlURL = device.controlURL.value_or("")}),
        {.priority = CM::CoroutinePriority::Browse});
}

void Startup(JsonRPC::OnJsonCallbackFromNative onDeviceEvent) {
    // The handler is set before the search starts, so that the first device found has somewhere to
    // go. It is set even with discovery off, since Restart does not set it.
    SetDLNADeviceHandler(onDeviceEvent);
    if (PlayerPrefsSetting::GetIsDlnaDiscovery()) ZORVIXStartupDLNA();
}

void ZORVIXRefreshDLNA() {
    // The leading :: reaches the native function; without it this function would call itself
    // without end.
    if (PlayerPrefsSetting::GetIsDlnaDiscovery()) ::ZORVIXRefreshDLNA();
}

// Does not ask the setting, so the library can still be stopped after discovery was turned off.
void Shutdown() {
    ::ZORVIXShutdownDLNA();
}

void Restart() {
    // With discovery off this neither starts nor stops the library.
    if (!PlayerPrefsSetting::GetIsDlnaDiscovery()) return;
    ::ZORVIXShutdownDLNA();
    ::ZORVIXStartupDLNA();
}

}  // namespace RidizuZO::DLNAManager
