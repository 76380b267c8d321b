// The browse, probe and delete jobs of SMBManager, and what a failed browse shows.
#include <map>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/enums/SmbErrorCode.h"
#include "foundation/helpers/MediaNames.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/PictureInfoTool.h"
#include "media/records/ShareRecords.h"
#include "media/thumbnails/SpriteManager.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/core/Ticks.h"
#include "platform/native/smb/SmbStream.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/ShareListing.h"
#include "shares/smb/SMBJobs.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO::SMBManager {
using namespace DeviceTable;

namespace {

using TipLevel = TipsManager::TipLevel;

// Files compared between two pauses of a browse. The count runs on from videos to pictures: with
// 30 videos and 40 pictures the one pause comes before the 20th picture.
constexpr int PassEvery = 50;

// The statuses that are handled as a refused login. Such a server has answered, so the browse and
// the probe both count it as online, and `OnSambaError` brings up the login.
bool IsLogonRefused(uint32_t status) {
    switch (status) {
        case 0xC000006A:
        case 0xC000006D:
        case 0xC0000071:
        case 0xC0000072:
        case 0xC0000193:
        case 0xC0000224: return true;
        default: return false;
    }
}

// None means that the reply named no dialect, which `Sort` treats as an error once it needs one. A
// number outside the enum becomes UNDEFINED instead.
std::optional<SMBVersionCode> DialectOf(const std::optional<int32_t>& value) {
    if (!value) return std::nullopt;
    const auto code = static_cast<SMBVersionCode>(*value);
    return IsEnumMember(code) ? code : SMBVersionCode::UNDEFINED;
}

// Cuts at the last dot: "a.b.mkv" gives "a.b", and a name without a dot stays whole.
std::string StemOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Ticks SortTimeOf(uint64_t seconds) {
    // The bound is the largest number of seconds that still fits into ticks. A time beyond it
    // becomes 0, the start of 1970, so neither the cast nor the conversion below can overflow.
    if (seconds >
        static_cast<uint64_t>((platform::ticks::Max - platform::ticks::UnixEpoch) / platform::ticks::PerSecond)) {
        seconds = 0;
    }
    return platform::ticks::ToLocal(platform::ticks::FromUnix(static_cast<int64_t>(seconds)));
}

void MarkOnline(const std::string& host) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // Reads first, so that a server already marked online costs no write.
    if (!library.IsDeviceOnline(host)) library.UpdateDeviceStatus(host, Status_Online);
}

/// What one listing holds, sorted by kind.
struct Listing {
    std::vector<std::shared_ptr<SMBDirectoryInfo>> folders;
    std::vector<std::shared_ptr<SMBVideoFileInfo>> videos;
    std::vector<std::shared_ptr<SMBPictureFileInfo>> pictures;
    std::vector<std::pair<std::string, std::string>> subtitles;  // Address and name.
    std::vector<std::string> covers;                             // Names of pictures that may be a video's cover.
};

template <class Record>
std::shared_ptr<Record> MediaRecord(const BrowseSMBArgs& args, const BrowseSMBResult& entry, SMBVersionCode dialect,
                                    const std::string& location) {
    auto record = std::make_shared<Record>();
    // The address is made without the login, which is kept in the record's `User` and `Password`.
    record->PathOrUrl = GetSMBVideoFileUrl(dialect, args.host, args.path, entry.filename);
    record->Location = location;
    record->SetFileName(entry.filename);
    record->FileSize = static_cast<int64_t>(entry.filesize);
    record->SortTime = SortTimeOf(entry.cTime);
    record->Thumbnail = "";
    record->IP = args.host;
    // "Media\Films\Old" gives the share "Media" and the folder "Films\Old"; "Media" alone gives an
    // empty folder.
    const auto slash = args.path.find('\\');
    record->Share = args.path.substr(0, slash);
    record->Folder = slash == std::string::npos ? "" : args.path.substr(slash + 1);
    record->User = args.username;
    record->Password = args.password;
    return record;
}

// Makes one record for each entry that the app can show, in the server's order, and drops the
// rest.
Listing Sort(const BrowseSMBArgs& args, const Response<BrowseSMBResult>& reply, const std::string& location) {
    Listing listing;
    const bool isShareList = args.path == "IPC$";
    // Evaluated when a file needs an address, so a reply that holds just folders or shares passes
    // without a dialect. Otherwise the throw ends the browse before anything of the listing is
    // stored.
    auto dialect = [&] {
        const auto code = DialectOf(reply.dialect);
        if (!code) throw std::runtime_error("SMB reply without a dialect: " + location);
        return *code;
    };
    for (const BrowseSMBResult& entry : reply.results) {
        if (entry.isDirectory) {
            if (entry.filename == "." || entry.filename == "..") continue;
            auto folder = std::make_shared<SMBDirectoryInfo>();
            // For a share list `location` ends in "IPC$", which is no real folder, so a share's
            // address is built from the host: "host\Media".
            folder->PathOrUrl = isShareList ? args.host + "\\" + entry.filename : location + "\\" + entry.filename;
            folder->SetFileName(entry.filename);
            folder->SortTime = SortTimeOf(entry.cTime);
            folder->Location = isShareList ? args.host : location;
            listing.folders.push_back(std::move(folder));
        } else if (isShareList) {
            continue;
        } else if (HelperScript::IsVideo(entry.filename)) {
            // Files of up to `MinVideoBytes` are left out altogether.
            if (entry.filesize <= MinVideoBytes) continue;
            listing.videos.push_back(MediaRecord<SMBVideoFileInfo>(args, entry, dialect(), location));
        } else if (HelperScript::IsPicture(entry.filename)) {
            auto picture = MediaRecord<SMBPictureFileInfo>(args, entry, dialect(), location);
            // A picture that is too large stays in the listing but is flagged, and it is not
            // offered as a video's cover.
            if (picture->FileSize > SpriteManager::MaxPictureByteLength) {
                picture->VideoNotWork = true;
            } else {
                listing.covers.push_back(entry.filename);
            }
            listing.pictures.push_back(std::move(picture));
        } else if (HelperScript::IsSubtitle(entry.filename)) {
            listing.subtitles.emplace_back(GetSMBVideoFileUrl(dialect(), args.host, args.path, entry.filename),
                                           entry.filename);
        }
    }
    return listing;
}

/// The other addresses under which the library may hold this file: the form with the login that older versions
/// stored, and the same file under another dialect, for a server that was upgraded.
std::vector<std::string> EarlierAddresses(const BrowseSMBArgs& args, const MediaFileInfo& media) {
    // A cast to a reference throws `std::bad_cast` for a record without these fields, where a
    // pointer would be null.
    const auto& fields = dynamic_cast<const ShareFields&>(media);
    const std::string folder = args.path;
    const std::string& name = media.FileName();
    std::vector<std::string> addresses;
    // Gives up to two addresses for each dialect, with the login and without. `Compare` takes the
    // first that fits, so this order decides between several old rows.
    for (const SMBVersionCode dialect : EnumValues<SMBVersionCode>()) {
        if (args.username != "anonymous" || fields.User) {
            addresses.push_back(GetSMBVideoFileUrl(dialect, args.host, folder, name, args.username, args.password));
        }
        const std::string plain = GetSMBVideoFileUrl(dialect, args.host, folder, name);
        // The present address is left out: `Compare` has already looked it up by then.
        if (plain != media.PathOrUrl) addresses.push_back(plain);
    }
    return addresses;
}

/// The library's rows of a listing's files that `known`, the addresses that the library lists at this folder, holds:
/// under the address that each file has, and under its earlier ones. One read for the folder rather than one for each
/// file; a folder that the library has no rows of, as at its first listing, costs none.
template <class Record>
std::unordered_map<std::string, MediaPtr> StoredRows(const BrowseSMBArgs& args,
                                                     const std::vector<std::shared_ptr<Record>>& files,
                                                     const std::set<std::string>& known, bool pictures) {
    if (known.empty()) return {};
    std::vector<std::string> urls;
    for (const auto& file : files) {
        // The library is asked just for addresses that it is known to list here, so a new file
        // adds nothing to the read.
        if (known.contains(file->PathOrUrl)) urls.push_back(file->PathOrUrl);
        for (std::string& earlier : EarlierAddresses(args, *file)) {
            if (known.contains(earlier)) urls.push_back(std::move(earlier));
        }
    }
    return urls.empty() ? std::unordered_map<std::string, MediaPtr>()
                        : DataBaseManager::Singleton()->GetMediaMeta(urls, pictures);
}

MediaPtr Find(const std::unordered_map<std::string, MediaPtr>& stored, const std::string& url) {
    const auto found = stored.find(url);
    return found == stored.end() ? nullptr : found->second;
}

/// Brings over what the library knew of the file, from `stored`; true when its row is to be written.
bool Compare(const BrowseSMBArgs& args, MediaFileInfo& file, const std::unordered_map<std::string, MediaPtr>& stored) {
    // The same address and size mean that the row still stands, so nothing is written; a video
    // takes over what was stored. If the size has changed, say from 700 to 900 bytes, the file
    // goes on as if this row did not exist.
    if (const MediaPtr row = Find(stored, file.PathOrUrl); row && row->FileSize == file.FileSize) {
        if (file.Is<VideoFileInfo>()) file.Set(*row);
        return false;
    }
    // Without stored rows there is nothing to match, so the addresses are not even built.
    for (const std::string& earlier : stored.empty() ? std::vector<std::string>() : EarlierAddresses(args, file)) {
        const MediaPtr old = Find(stored, earlier);
        if (!old || old->FileSize != file.FileSize) continue;
        // Kept aside across `Set` and put back after it, so that the file holds its present
        // address and place whatever the old row says.
        const std::string address = file.PathOrUrl;
        const OptionalText location = file.Location;
        file.Set(*old);
        file.PathOrUrl = address;
        file.Location = location;
        // The old row stands under another address, so this one needs a row of its own.
        return true;
    }
    // Nothing usable is stored, so the picture format is predicted from the address.
    file.RcgTypeFileName = ImageTool::PredictByName(file.PathOrUrl);
    file.FullScreenSBS = ImageTool::NamePredictFullSBSorTB(file.PathOrUrl);
    return true;
}

/// Step 3 of the browse: false when the job is to end here.
bool TakeStatus(const BrowseSMBArgs& args, const Response<BrowseSMBResult>& reply) {
    const DevicePtr device = NetworkManager::Singleton() ? NetworkManager::Singleton()->CurDeviceInfo() : nullptr;
    // The reply belongs to a server that is not the one now open. It may still be listed when it
    // succeeded, but it changes no login and shows no error.
    if (!device || device->PathOrUrl != args.host) return reply.status == 0;
    LogHelper::Info("Response from {}", args.host);
    if (reply.status != 0) {
        // A refused login still proves that the server is up.
        if (IsLogonRefused(reply.status)) MarkOnline(args.host);
        LogHelper::Info("OnBrowseSambaFolderCallback ErrorCode: {}", reply.status);
        FileScrollViewManager::ReportListingFailed(ScrollViewType::NetworkDirectory, ListingPath(args));
        const bool isAnonymous = args.username == "anonymous" && args.password.empty();
        // Everything is captured by value, because the job and its reply may be gone before the
        // main thread gets to this.
        UIThread::Singleton()->Enqueue([args, status = reply.status, message = reply.message, isAnonymous] {
            OnSambaError(args, status, message, isAnonymous);
        });
        return false;
    }
    MarkOnline(args.host);
    platform::smb::RememberLogin(args.host, args.username, args.password);
    // The server is already marked online and its login remembered here, and both remain when this
    // throws.
    if (!reply.dialect) throw std::runtime_error("SMB reply without a dialect: " + args.host);
    DataBaseManager::Singleton()->SetDialectAndCredential(args.host, *reply.dialect, args.username, args.password,
                                                          args.needSave);
    UIThread::Singleton()->Enqueue([] {
        if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
    });
    // The server's record is the browser's, which reads it on the main thread: it learns the login there.
    if (const auto smb = RecordCast<SMBDeviceInfo>(device)) {
        UIThread::Singleton()->Enqueue(
            [smb, user = args.username, password = args.password, version = DialectOf(reply.dialect)] {
                smb->Username = user;
                smb->Password = password;
                smb->VersionCode = version.value_or(SMBVersionCode::UNDEFINED);
            });
    }
    // The login has worked, so a switch of accounts is over and its form can go.
    NetworkUIManager::SMBSwitchingType = SwitchingAccountType::NoSwitching;
    if (NetworkUIManager::IsSMBLoginUIShow) UIThread::Singleton()->Enqueue([] { NetworkUIManager::HideSMBLoginUI(); });
    return true;
}

}  // namespace

// The folder path under which the browser and the library know a listing. The share list goes by
// the host alone, any other by "host\Media\Films".
std::string ListingPath(const BrowseSMBArgs& args) {
    return args.path == "IPC$" ? args.host : args.host + "\\" + args.path;
}

// The bytes go through `DealPicture` first; when that yields nothing, no thumbnail is stored. The
// video's row has to exist by then, which is why `BrowseJob` starts the downloads after storing
// the listing.
void StoreCover(const MediaPtr& video, const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::vector<uint8_t> png = PictureInfoTool::DealPicture({data, bytes.size()});
    if (!png.empty()) DataBaseManager::Singleton()->InsertOrReplaceCustomThumbnail(video->PathOrUrl, png);
}

// Sends the request, checks the status, sorts the entries, compares them with the library's rows,
// stores the listing, and last fetches covers. A missing reply ends it with an exception.
Job<> BrowseJob(BrowseRequestPtr request) {
    const auto reply = co_await SendBrowse(request, false);
    if (!reply) throw std::runtime_error("SMB.Request response == null");
    LogHelper::Info("SMB.Resolve Start: {}", request->req_id);
    // The reference holds across the pauses below, because the coroutine keeps its own shared
    // pointer to the request.
    const BrowseSMBArgs& args = request->arguments;
    if (!TakeStatus(args, *reply)) co_return;

    const std::string location = args.host + "\\" + args.path;
    LogHelper::Info("Total item counts in {}: {}", location, reply->results.size());
    Listing listing = Sort(args, *reply, location);

    DataBaseManager& library = *DataBaseManager::Singleton();
    library.MarkDeviceOpened(args.host);
    // An earlier row of a file was listed at the same place, under whatever address it had then.
    const UrlList videoRows = library.GetVideoUrlByPath(location, VideoType::SMB);
    const UrlList pictureRows = library.GetPictureUrlByPath(location, VideoType::SMB);
    // Sets, because each file is looked up under several addresses.
    const std::set<std::string> knownVideos(videoRows.begin(), videoRows.end());
    const std::set<std::string> knownPictures(pictureRows.begin(), pictureRows.end());
    const auto storedVideos = StoredRows(args, listing.videos, knownVideos, false);
    const auto storedPictures = StoredRows(args, listing.pictures, knownPictures, true);
    // The new rows are written with the folder's listing, in one transaction.
    ShareListing parts = ShareListing::Of(listing);
    int counter = 0;
    std::map<std::string, std::string> covers;  // By the stem of the name.
    // The first picture of a stem wins: with "film.jpg" before "film.png", "film.mkv" gets the
    // former.
    for (const std::string& name : listing.covers) covers.try_emplace(StemOf(name), name);
    for (const auto& video : listing.videos) {
        if (++counter % PassEvery == 0) co_await CM::NextStep();
        if (const auto cover = covers.find(StemOf(video->FileName())); cover != covers.end()) {
            // Just the file's name. The folder is put in front of it when the download starts.
            video->Thumbnail = cover->second;
        }
        if (Compare(args, *video, storedVideos)) parts.newVideos.push_back(video);
    }
    for (const auto& picture : listing.pictures) {
        if (++counter % PassEvery == 0) co_await CM::NextStep();
        if (Compare(args, *picture, storedPictures)) parts.newPictures.push_back(picture);
    }

    const std::string listingPath = ListingPath(args);
    // A listing that the server broke off says so in its message.
    TakeShareListing(parts, listingPath, VideoType::SMB, FileFolderType::SMB, !reply->message);
    // The covers are fetched once their videos have rows to keep them.
    const bool mayFetchCovers =
        VideoInfoToolManager::Singleton() && VideoInfoToolManager::Singleton()->IsAllowGetTumbnail;
    for (const auto& video : listing.videos) {
        // A cover is fetched when one was matched, thumbnails are allowed and the library has no
        // custom one for this video, so a repeated browse does not load it again.
        if (!video->Thumbnail.value_or("").empty() && mayFetchCovers &&
            !library.GetVideoHasCustomThumbnail(video->PathOrUrl)) {
            StartCoverDownload({.host = args.host,
                                .username = args.username,
                                .password = args.password,
                                .path = args.path + "\\" + *video->Thumbnail},
                               video);
        }
    }
    if (reply->message) {
        LogHelper::Warning("SMB listing of {} is incomplete, the library keeps its rows: {}", listingPath,
                           *reply->message);
        // The status was 0, so `TakeStatus` reported nothing. What did arrive has been stored by
        // now, and the browser still learns that the listing failed.
        FileScrollViewManager::ReportListingFailed(ScrollViewType::NetworkDirectory, listingPath);
    }
    LogHelper::Info("SMB.Resolve End: {}", request->req_id);
}

Job<> DetectJob(BrowseRequestPtr request) {
    const auto reply = co_await SendBrowse(request, true);
    // Without a reply the server's saved status is left as it was; a status outside the enum below
    // does the same.
    if (!reply) co_return;
    const std::string& host = request->arguments.host;
    const auto status = static_cast<SmbErrorCode>(reply->status);
    if (!IsEnumMember(status)) {
        LogHelper::Warning("Unexpected and undefined error code: 0x{:08X}", reply->status);
        co_return;
    }
    // Being online means having answered, not having let the login in, so some errors count as
    // well. The other known codes mark the server offline.
    const bool answered = reply->status == 0 || IsLogonRefused(reply->status) || reply->status == 0xC000006F ||
                          reply->status == 0xD0000004;
    if (answered) {
        LogHelper::Info("SMB.Server detected online: {}", host);
    } else {
        LogHelper::Info("SMB.Server detected offline: {}", host);
    }
    DataBaseManager::Singleton()->UpdateDeviceStatus(host, answered ? Status_Online : Status_Offline);
}

// Deletes one file at a time, each waiting for the reply to the one before. A bad address, a
// missing reply or an unknown status stops the whole run, while a known error skips just that
// file.
Job<> DeleteSmbFile(std::vector<MediaPtr> files) {
    bool failed = false;
    for (const MediaPtr& file : files) {
        // The arguments come from the record's own fields: a login joined into the address unescaped could change
        // the host it names.
        const auto* share = dynamic_cast<const ShareFields*>(file.get());
        DeleteSMBArgs args;
        try {
            args = HelperScript::ParseDeleteSMBArgs(file->PathOrUrl);
        } catch (const std::invalid_argument& error) {
            LogHelper::Warning("{}", error.what());
            failed = true;
            break;
        }
        // The record's host replaces the one from the address when it is not empty, but its login
        // replaces the parsed one in any case, with "anonymous" when there is no user.
        if (share) {
            if (share->IP && !share->IP->empty()) args.host = *share->IP;
            args.username = share->User.value_or("").empty() ? "anonymous" : *share->User;
            args.password = share->Password.value_or("");
        }
        // A row that the library showed carries no login: the server's own remembered one deletes it.
        if (!share || share->User.value_or("").empty()) {
            // The lookup goes by `args.host`, so it has to follow the step above. Without a saved
            // server or a remembered user the request stays anonymous.
            if (const auto device =
                    RecordCast<SMBDeviceInfo>(DataBaseManager::Singleton()->GetDeviceWithDeviceID(args.host))) {
                NetworkManager::DoGetKeyStore(*device);
                if (!device->Username.value_or("").empty()) {
                    args.username = *device->Username;
                    args.password = device->Password.value_or("");
                }
            }
        }
        const auto request = std::make_shared<const Request<DeleteSMBArgs>>("1.0", args);
        const auto reply = co_await SendDelete(request);
        if (!reply) {
            LogHelper::Warning("DeleteSmbFile Failed: {}", file->PathOrUrl);
            failed = true;
            break;
        }
        // A reply may carry no result; the name serves the log alone.
        const std::string name = reply->results.empty() ? "" : reply->results.front().filename;
        if (!IsEnumMember(static_cast<SmbErrorCode>(reply->status))) {
            LogHelper::Warning("Unexpected and undefined error code: 0x{:08X}", reply->status);
            failed = true;
            break;
        }
        if (reply->status != 0) {
            LogHelper::Warning("SMB.File removed failed: {}", name);
            failed = true;
            continue;
        }
        LogHelper::Info("SMB.File removed success: {}", name);
        // The row goes after the server has confirmed the deletion, so a failed one leaves the
        // file in the library.
        if (file->Is<VideoFileInfo>()) {
            DataBaseManager::Singleton()->DeleteVideo(file->PathOrUrl);
        } else if (file->Is<PictureFileInfo>()) {
            DataBaseManager::Singleton()->DeletePicture(file->PathOrUrl);
        }
    }
    // One tip for the whole run, however many files failed.
    if (failed) {
        UIThread::Singleton()->Enqueue(
            [] { TipsManager::Singleton()->ShowTips("DeleteSmbFailed"_term, TipsManager::TipLevel::Error); });
    }
}

void OnSambaError(const BrowseSMBArgs& arguments, uint32_t status, const OptionalText& message, bool isAnonymous) {
    const DevicePtr device = NetworkManager::Singleton()->CurDeviceInfo();
    // Checked again because this was queued: the user may have opened another server in the
    // meantime, and its page should not show this error.
    if (!device || device->PathOrUrl != arguments.host) return;
    // The top hex digit and the last three: 0xC000003A becomes "C03A".
    const std::string code = fmt::format("{:X}{:03X}", status >> 28, status & 0xFFF);
    LogHelper::Error("OnSambaError: {}", message.value_or(""));
    auto tip = [&](const Term& term) { TipsManager::Singleton()->ShowTips(term, TipLevel::Error, code); };
    // Closes the login panel just while the network channel is the one on show.
    auto hidePanelOnNetwork = [] {
        auto* channels = ChannelScrollViewManager::Singleton();
        if (channels && channels->CurChannelType() == ChannelType::Network) NetworkUIManager::HideSMBLoginUI();
    };
    // Whatever the outcome, the add-server form is no longer waiting.
    NetworkUIManager::OnSMBLoading.Raise(false);
    switch (status) {
        case 0xC000000F:
        case 0xC0000034:
        case 0xC0000039:
        case 0xC000003A:
            tip("Tips path does not exist"_term);
            hidePanelOnNetwork();
            break;
        case 0xC000006F:
        case 0xC00000B5:
        case 0xD0000001:
        case 0xD0000003:
            tip("Channel Network Login Network Error"_term);
            hidePanelOnNetwork();
            break;
        case 0xC0000203:
        case 0xD0000004:
            NetworkUIManager::ShowNetworkAccessDeniedUI();
            if (NetworkUIManager::IsSMBLoginUIShow) NetworkUIManager::HideSMBLoginUI();
            break;
        default:
            if (IsLogonRefused(status)) {
                // An attempt without a login gets the login form but no word about a wrong
                // password, since none was given.
                if (!isAnonymous) tip("Channel Network Login PW Error"_term);
                NetworkManager::LoginErrorUIShow();
            } else {
                // Unlike the network errors listed above, this leaves the login panel open.
                tip("Channel Network Login Network Error"_term);
            }
    }
}

}  // namespace RidizuZO::SMBManager
