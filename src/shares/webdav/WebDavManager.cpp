/*
 * Lists WebDAV folders and probes WebDAV servers on pool threads, then hands the results to the
 * library, the folder view and the login panel. A browse goes from BrowseWebDavServer to
 * BrowseNow, which asks the server; a good answer goes on to HandleResult, where Sort makes
 * records of it and these are compared with the stored rows. Work on the panel, the tips and the
 * current device is queued for the main thread. A file's address is its key in the library, so the
 * form that GetWebDavVideoFileUrl gives it must stay the same, or stored rows are no longer found.
 */
#include "shares/webdav/WebDavManager.h"

#include <algorithm>

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/MediaNames.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "media/pictures/ImageTool.h"
#include "media/records/ShareRecords.h"
#include "platform/core/ThreadPool.h"
#include "platform/core/Ticks.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/ShareListing.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
using namespace DeviceTable;

namespace {

using TipLevel = TipsManager::TipLevel;

/// Shorter files are taken for samples or broken downloads.
constexpr std::int64_t MinVideoBytes = 4096;

/// The app's shared client, whose requests a refresh of the device list cancels; a client of its own without an app.
platform::HttpClient& Client() {
    if (auto* main = MainProcedure::Singleton()) return main->Client;
    static platform::HttpClient own;
    return own;
}

// Without a UI thread the step is dropped. The caller goes on at once, so a step must own what it
// uses: the lambdas queued here copy their values and hold no references to locals.
void Queue(Action step) {
    if (auto* ui = UIThread::Singleton()) ui->Enqueue(std::move(step));
}

void QueueTip(const Term& term, std::optional<std::string> code = std::nullopt) {
    Queue([term, code = std::move(code)] {
        if (auto* tips = TipsManager::Singleton()) tips->ShowTips(term, TipLevel::Error, code);
    });
}

/// The folder view's path of a listing.
std::string LocationOf(const std::string& address, const std::string& folderName) {
    // The top of a server is its address with no slash added; a folder "films/new" follows after
    // one slash. Good and failed listings are reported under this same path.
    return folderName.empty() ? address : address + "/" + folderName;
}

void ReportFailed(const std::string& address, const std::string& folderName) {
    FileScrollViewManager::ReportListingFailed(ScrollViewType::NetworkDirectory, LocationOf(address, folderName));
}

void QueueHistoryReload() {
    Queue([] {
        if (auto* history = FavOrRecentMananger::Singleton()) history->SetFavOrRecListFromDataBase();
    });
}

// A user name alone is no login: with "ann" and an empty password the request goes out without
// credentials. BrowseNow applies the same test to tell a refused login from a first request for
// one.
std::optional<platform::HttpCredentials> CredentialsOf(const std::string& user, const std::string& password) {
    if (user.empty() || password.empty()) return std::nullopt;
    return platform::HttpCredentials{.user = user, .password = password};
}

std::string_view TrimSlashes(std::string_view text) {
    while (text.starts_with('/')) text.remove_prefix(1);
    while (text.ends_with('/')) text.remove_suffix(1);
    return text;
}

// Counts path segments: "/dav/films/" has 2, with or without the last slash. The root "/" comes to
// 1, the same as "/films", so depth cannot tell the root from its children.
std::size_t DepthOf(std::string_view href) {
    const std::string_view trimmed = TrimSlashes(href);
    return static_cast<std::size_t>(std::ranges::count(trimmed, '/')) + 1;
}

/// The last segment of the href, unescaped.
std::string LastSegment(std::string_view href) {
    // The cut comes before the unescaping, so an escaped slash inside a name does not divide it.
    // "/dav/My%20Films/" gives "My Films".
    const std::string_view trimmed = TrimSlashes(href);
    const auto slash = trimmed.rfind('/');
    return WebDav::UnescapeDataString(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

std::string NameOf(const WebDav::Resource& resource) {
    if (!resource.displayName.empty()) return resource.displayName;
    if (resource.href == "/") return "/";
    return LastSegment(resource.href);
}

Ticks SortTimeOf(const WebDav::Resource& resource, const std::string& name) {
    // One missing time ends the whole listing: the error leaves Sort and is caught in BrowseNow,
    // which reports the folder as failed. Only folders and files that become records are asked for
    // theirs.
    if (!resource.modified) throw WebDav::Error("The server gave no modification time for " + name);
    return platform::ticks::ToLocal(platform::ticks::FromUnix(*resource.modified));
}

/// The address under which earlier versions stored the file: the login written before the host.
std::string WithLogin(const std::string& address, const std::string& user, const std::string& password) {
    // Behind the scheme, host/a.mp4 becomes ann:pw@host/a.mp4. The result is used to look up rows
    // and is not requested, so the login goes in as it stands, without escapes.
    const auto scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    return address.substr(0, scheme + 3) + user + ":" + password + "@" + address.substr(scheme + 3);
}

struct Listing {
    std::vector<std::shared_ptr<WebDavDirectoryInfo>> folders;
    std::vector<std::shared_ptr<WebDavVideoFileInfo>> videos;
    std::vector<std::shared_ptr<WebDavPictureFileInfo>> pictures;
    std::vector<std::pair<std::string, std::string>> subtitles;  // Address and name.
};

/// Whether the folder's own entry is among the resources, to be left out of its listing.
bool HoldsOwnEntry(const std::vector<WebDav::Resource>& resources) {
    // A lone entry is taken for the folder itself, which is then empty. A single file is still
    // listed, as Sort applies the answer to collections only.
    if (resources.size() == 1) return true;
    if (resources.empty()) return false;
    std::vector<std::size_t> depths;
    for (const auto& resource : resources) depths.push_back(DepthOf(resource.href));
    std::ranges::sort(depths);
    // The folder stands one level above its children: depths 2, 3, 3 hold its entry, while 3, 3, 3
    // do not. The two returns above make sure that there is a second depth to compare.
    return depths[0] + 1 == depths[1];
}

// Makes the record of a video or a picture. Both need a length, because the size later tells
// whether a stored row still describes the file; without one the listing fails as it does for a
// missing time.
template <class Record>
std::shared_ptr<Record> FileRecord(const WebDav::Resource& resource, const std::string& name,
                                   const std::string& address, const std::string& folderName,
                                   const std::string& location, const std::string& user, const std::string& password) {
    if (!resource.length) throw WebDav::Error("The server gave no length for " + name);
    auto record = std::make_shared<Record>();
    // The href names the file even where the server shows another name.
    record->PathOrUrl = WebDavManager::GetWebDavVideoFileUrl(address, folderName,
                                                             resource.href == "/" ? name : LastSegment(resource.href));
    record->Location = location;
    record->SetFileName(name);
    record->FileSize = *resource.length;
    record->SortTime = SortTimeOf(resource, name);
    record->Thumbnail = "";
    record->IP = address;
    record->User = user;
    record->Password = password;
    return record;
}

Listing Sort(const WebDav::PropfindResponse& response, const std::string& address, const std::string& folderName,
             const std::string& location, const std::string& user, const std::string& password) {
    Listing listing;
    const bool skipOwn = HoldsOwnEntry(response.resources);
    std::size_t ownDepth = std::string::npos;
    if (skipOwn) {
        for (const auto& resource : response.resources) ownDepth = std::min(ownDepth, DepthOf(resource.href));
    }
    for (const WebDav::Resource& resource : response.resources) {
        const std::string name = NameOf(resource);
        LogHelper::Info("Get WebDav Resource from: {}/{} Resource Name: {} Is directory: {}", address, folderName, name,
                        resource.isCollection ? "True" : "False");
        if (resource.isCollection) {
            // A root without a display name is called "/" and goes out by that name, since its
            // depth does not set it apart from its children.
            if (name == "." || name == ".." || name == "/" || name.empty()) continue;
            // With the folder's own entry present, the collection at the smallest depth is the
            // folder being listed. Kept, it would appear inside itself.
            if (skipOwn && DepthOf(resource.href) == ownDepth) continue;
            auto folder = std::make_shared<WebDavDirectoryInfo>();
            folder->PathOrUrl = location + "/" + name;
            folder->Location = location;
            folder->SetFileName(name);
            folder->SortTime = SortTimeOf(resource, name);
            listing.folders.push_back(std::move(folder));
        } else if (HelperScript::IsVideo(name)) {
            auto video = FileRecord<WebDavVideoFileInfo>(resource, name, address, folderName, location, user, password);
            // A video of exactly 4096 bytes is still too short. Pictures have no such limit.
            if (video->FileSize > MinVideoBytes) listing.videos.push_back(std::move(video));
        } else if (HelperScript::IsPicture(name)) {
            auto picture =
                FileRecord<WebDavPictureFileInfo>(resource, name, address, folderName, location, user, password);
            picture->ConvertedVideoFileName = HelperScript::GetSpellCode(name);
            listing.pictures.push_back(std::move(picture));
        } else if (HelperScript::IsSubtitle(name)) {
            // A subtitle gets no record, just an address and a name, so a missing length or time
            // does not fail the listing here.
            listing.subtitles.emplace_back(
                WebDavManager::GetWebDavVideoFileUrl(address, folderName, LastSegment(resource.href)), name);
        }
    }
    return listing;
}

void Predict(MediaFileInfo& media) {
    media.RcgTypeFileName = ImageTool::PredictByName(media.PathOrUrl);
    media.FullScreenSBS = ImageTool::NamePredictFullSBSorTB(media.PathOrUrl);
}

/// The library's rows of a listing's files, by address: under the address that each has, and, with a login, under the
/// one that earlier versions stored. One read for the folder rather than one or two for each file, and one for each
/// form of the address, as each form's addresses begin alike.
template <class Record>
std::unordered_map<std::string, MediaPtr> StoredRows(const std::vector<std::shared_ptr<Record>>& files,
                                                     const std::string& user, const std::string& password,
                                                     bool pictures) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    std::vector<std::string> urls;
    urls.reserve(files.size());
    for (const auto& file : files) urls.push_back(file->PathOrUrl);
    auto stored = library.GetMediaMeta(urls, pictures);
    if (user.empty() || password.empty()) return stored;
    for (std::string& url : urls) url = WithLogin(url, user, password);
    // merge leaves alone a key that is there already, so a row from the first read is not replaced
    // by one from the second.
    stored.merge(library.GetMediaMeta(urls, pictures));
    return stored;
}

template <class Record>
std::shared_ptr<Record> Find(const std::unordered_map<std::string, MediaPtr>& stored, const std::string& url) {
    const auto found = stored.find(url);
    return found == stored.end() ? nullptr : RecordCast<Record>(found->second);
}

/// True when the video's row is to be written.
bool CompareVideo(WebDavVideoFileInfo& video, const std::unordered_map<std::string, MediaPtr>& rows,
                  const std::string& user, const std::string& password) {
    // The size decides whether a row still describes the file: a row of 9000 bytes fits a listed
    // 9000 but not 9500, which is treated as a new file at the same address. A fitting row gives
    // the video its stored values, and nothing needs writing.
    const auto stored = Find<WebDavVideoFileInfo>(rows, video.PathOrUrl);
    if (stored && stored->FileSize == video.FileSize) {
        video.Set(*stored);
        return false;
    }
    if (!user.empty() && !password.empty()) {
        const auto old = Find<WebDavVideoFileInfo>(rows, WithLogin(video.PathOrUrl, user, password));
        if (old && old->FileSize == video.FileSize) {
            // Set brings over the values of the row found under the address with the login. The
            // listing's own address and folder are therefore put aside first and written back
            // after, and the row is then written under the address without the login.
            const std::string address = video.PathOrUrl;
            const OptionalText location = video.Location;
            video.Set(*old);
            video.PathOrUrl = address;
            video.Location = location;
            video.User = user;
            video.Password = password;
            return true;
        }
    }
    Predict(video);
    return true;
}

/// True when the picture's row is to be written.
bool ComparePicture(WebDavPictureFileInfo& picture, const std::unordered_map<std::string, MediaPtr>& rows,
                    const std::string& user, const std::string& password) {
    // The outcomes are those of CompareVideo, except that a fitting row is not copied into the
    // picture, which goes on as it was listed.
    const auto stored = Find<PictureFileInfo>(rows, picture.PathOrUrl);
    if (stored && stored->FileSize == picture.FileSize) return false;
    if (!user.empty() && !password.empty()) {
        const auto old = Find<PictureFileInfo>(rows, WithLogin(picture.PathOrUrl, user, password));
        if (old && old->FileSize == picture.FileSize) {
            const std::string address = picture.PathOrUrl;
            const OptionalText location = picture.Location;
            picture.Set(*old);
            picture.PathOrUrl = address;
            picture.Location = location;
            picture.User = user;
            picture.Password = password;
            return true;
        }
    }
    Predict(picture);
    return true;
}

/// The port, or empty.
struct Authority {
    std::string scheme, host, port, rest;
};

Authority ParseAuthority(const std::string& url) {
    Authority parts;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) throw WebDav::Error("Not a server address: " + url);
    parts.scheme = url.substr(0, schemeEnd);
    const auto start = schemeEnd + 3;
    const auto end = std::min(url.find_first_of("/?#", start), url.size());
    std::string authority = url.substr(start, end - start);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 host in brackets has colons of its own, so a port starts only at a colon behind the
    // closing bracket. With ']' at 4 and the last ':' at 5 there is a port; with the last ':' at 2
    // there is none, and the host stays whole.
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        parts.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    parts.host = authority;
    parts.rest = url.substr(end);
    return parts;
}

}  // namespace

// Backslashes are turned after the joining, so those of the folder and of the name both become
// separators: "a" and "b\c" give "a/b/c".
std::string WebDavManager::GetWebDavSubfolderPath(const std::string& folderName, const std::string& name) {
    std::string path = folderName.empty() ? name : folderName + "/" + name;
    std::ranges::replace(path, '\\', '/');
    return path;
}

// Gives the form of a file's address that the library knows it by. For host:80/dav under http,
// with "films" and "a.mp4", the port goes and the path becomes /dav/films/a.mp4. A login in
// serverPart is dropped, and nothing is escaped, unlike in RequestUrl. Throws when serverPart has
// no scheme.
std::string WebDavManager::GetWebDavVideoFileUrl(const std::string& serverPart, const std::string& folderName,
                                                 const std::string& name) {
    const Authority parts = ParseAuthority(serverPart);
    // Only the scheme's own port goes without saying: an http server on 443 keeps it.
    const bool isDefault =
        (parts.scheme == "http" && parts.port == "80") || (parts.scheme == "https" && parts.port == "443");
    std::string url = parts.scheme + "://" + parts.host;
    if (!parts.port.empty() && !isDefault) url += ":" + parts.port;
    std::string rest = parts.rest.empty() ? "/" : parts.rest;
    if (!rest.ends_with('/')) rest += '/';
    return url + rest + GetWebDavSubfolderPath(folderName, name);
}

// Everything behind the first slash after the host is the folder, even where the server was added
// with a path of its own. Without a scheme or such a slash, the whole path is the server and the
// folder is empty.
std::pair<std::string, std::string> WebDavManager::SplitViewPath(const std::string& path) {
    const auto schemeEnd = path.find("://");
    if (schemeEnd == std::string::npos) return {path, ""};
    const auto slash = path.find('/', schemeEnd + 3);
    if (slash == std::string::npos) return {path, ""};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Each segment is escaped alone, as escaping the folder in one piece would turn its slashes into
// %2F. "My Films/new" adds "/My%20Films/new" to the address. With no folder, the closing slash
// stands for the top.
std::string WebDavManager::RequestUrl(const std::string& address, const std::string& folderName) {
    if (folderName.empty()) return address + "/";
    std::string url = address;
    for (std::size_t start = 0;;) {
        const auto end = std::min(folderName.find('/', start), folderName.size());
        url += "/" + WebDav::EscapeDataString(std::string_view(folderName).substr(start, end - start));
        if (end == folderName.size()) break;
        start = end + 1;
    }
    return url;
}

void WebDavManager::BrowseWebDavServer(std::string serverName, std::string serverAddress, std::string address,
                                       std::string folderName, bool needSave, std::string userName,
                                       std::string password) {
    // The lambda copies the arguments, because it can run after this call has returned and its
    // parameters are gone.
    platform::ThreadPool::Shared().Post(
        [=] { BrowseNow(serverName, serverAddress, address, folderName, needSave, userName, password); });
}

// Each way out releases a panel that waits for the answer: success closes it, a 401 brings up the
// credentials form, and the other outcomes lower the loading state. A new way out has to do the
// same, or OK stays disabled.
void WebDavManager::BrowseNow(const std::string& serverName, const std::string& serverAddress,
                              const std::string& address, const std::string& folderName, bool needSave,
                              const std::string& userName, const std::string& password) {
    try {
        const std::string url = RequestUrl(address, folderName);
        LogHelper::Info("Try get Webdav source from url: {}", url);
        const WebDav::ClientParams params{.baseAddress = serverAddress,
                                          .credentials = CredentialsOf(userName, password),
                                          .preAuthenticate = false,
                                          .useProxy = false,
                                          .timeout = Timeout};
        const WebDav::PropfindResponse response = WebDav::Propfind(Client(), params, url);
        if (response.success) {
            if (WebDavLoginEvents::isWebDavLoginUIShow) Queue([] { WebDavLoginEvents::OnHide.Raise(); });
            HandleResult(serverName, response, serverAddress, address, folderName, needSave, userName, password);
            return;
        }
        LogHelper::Warning("Get WebDav Resource error , status code: {} description: {}", response.status,
                           response.description);
        ReportFailed(address, folderName);
        if (response.status == 401) {
            // When a login was sent, a 401 is a refusal and gets a message. Without one the server
            // is asking for the first time, and the form alone is enough.
            const bool typed = !userName.empty() && !password.empty();
            Queue([typed] {
                if (!WebDavLoginEvents::isWebDavLoginUIShow) return WebDavLoginEvents::OnShow.Raise(false);
                WebDavLoginEvents::OnPasswordAnimation.Raise(true);
                if (typed && TipsManager::Singleton()) {
                    TipsManager::Singleton()->ShowTips("Channel Network Login PW Error"_term, TipLevel::Error, "401");
                }
            });
            return;
        }
        Queue([] { WebDavLoginEvents::OnLoading.Raise(false); });
        QueueTip("Channel Network Login Network Error"_term, std::to_string(response.status));
    } catch (const WebDav::Cancelled&) {
        // A click on a tile cancels what is in flight, such as the listing of the folder that the user has just left:
        // nothing failed, so no panel opens and no error shows.
        LogHelper::Info("WebDav listing cancelled: {}", folderName);
        Queue([] { WebDavLoginEvents::OnLoading.Raise(false); });
    } catch (const std::exception& error) {
        // Errors thrown in HandleResult end here too, so a folder can be reported as failed
        // although the server answered well. Cancelled also derives from std::exception and has to
        // be caught before this handler.
        LogHelper::Error("Get WebDav Resource error: {}", error.what());
        ReportFailed(address, folderName);
        // A folder of a server that was added already says so itself; the add-server form is for a server that the
        // user is adding, whose panel shows.
        Queue([] {
            if (WebDavLoginEvents::isWebDavLoginUIShow) HandleWebDavLoginError();
        });
        QueueTip("Channel Network Login Network Error"_term);
    }
}

void WebDavManager::HandleResult(const std::string& serverName, const WebDav::PropfindResponse& response,
                                 const std::string& serverAddress, const std::string& address,
                                 const std::string& folderName, bool needSave, const std::string& userName,
                                 const std::string& password) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    // A server that is marked online already is not written again. Its login is stored on each
    // good listing, as it is the one with which the server has just answered.
    if (!library.IsDeviceOnline(serverAddress)) {
        library.AddOrUpdateDevice(serverAddress, serverName, DeviceType_WebDav);
    }
    library.SetDialectAndCredential(serverAddress, 0, userName, password, needSave);
    QueueHistoryReload();
    // The current device is the main thread's record, which listings that overlap would otherwise write at once.
    Queue([serverAddress, userName, password] {
        auto* hub = NetworkManager::Singleton();
        const auto current = RecordCast<WebDavDeviceInfo>(hub ? hub->CurDeviceInfo() : nullptr);
        // By the time this step runs the user may have gone to another server, whose login must
        // not be overwritten.
        if (!current || current->PathOrUrl != serverAddress) return;
        current->Username = userName;
        current->Password = password;
    });

    const std::string location = LocationOf(address, folderName);
    Listing listing = Sort(response, address, folderName, location, userName, password);
    ShareListing parts = ShareListing::Of(listing);
    const auto storedVideos = StoredRows(listing.videos, userName, password, false);
    for (const auto& video : listing.videos) {
        // The comparison changes the shared record itself, so a video with a fitting row carries
        // its stored values without being put among the new ones.
        if (CompareVideo(*video, storedVideos, userName, password)) parts.newVideos.push_back(video);
    }
    const auto storedPictures = StoredRows(listing.pictures, userName, password, true);
    for (const auto& picture : listing.pictures) {
        if (ComparePicture(*picture, storedPictures, userName, password)) parts.newPictures.push_back(picture);
    }
    TakeShareListing(parts, location, VideoType::WebDav, FileFolderType::WebDav, true);
}

void WebDavManager::DoDetectDevice(const WebDavDeviceInfo& device) {
    // The clone gives the pool thread a record of its own, since the caller's may change or go
    // away before the probe runs.
    platform::ThreadPool::Shared().Post([device = device.DeepClone()] {
        if (const auto* webdav = device->As<WebDavDeviceInfo>()) DetectNow(*webdav);
    });
}

void WebDavManager::DetectNow(const WebDavDeviceInfo& device) {
    const std::string id = device.PathOrUrl;
    try {
        const WebDav::ClientParams params{
            .baseAddress = id,
            .credentials = CredentialsOf(device.Username.value_or(""), device.Password.value_or("")),
            .timeout = Timeout};
        const WebDav::PropfindResponse response = WebDav::Propfind(Client(), params, id);
        DataBaseManager& library = *DataBaseManager::Singleton();
        // A 401 also counts as online: the server has answered, if only to ask for a login.
        // Another failing status, such as 503, marks it offline.
        if (response.success || response.status == 401) {
            // Only the state: a probe that answers late must not write back a login that was changed meanwhile.
            if (!library.IsDeviceOnline(id)) library.UpdateDeviceStatus(id, Status_Online);
            QueueHistoryReload();
        } else {
            library.UpdateDeviceStatus(id, Status_Offline);
        }
    } catch (const WebDav::Cancelled&) {
        LogHelper::Info("DoDetect WebDav Device cancelled: {}", id);  // By a click elsewhere: the state stands.
    } catch (const std::exception& error) {
        LogHelper::Error("DoDetect WebDav Device error: {}", error.what());
    }
}

// Moves the panel, so BrowseNow queues it for the main thread. With no panel up it opens the
// server form. A panel that started from the server form returns there; one that asks for the
// login of a known server stays as it is, and only its loading ends.
void WebDavManager::HandleWebDavLoginError() {
    if (!WebDavLoginEvents::isWebDavLoginUIShow) {
        WebDavLoginEvents::OnShow.Raise(true);
    } else if (WebDavLoginEvents::IsAdvanceMode) {
        WebDavLoginEvents::OnPasswordAnimation.Raise(false);
    } else {
        WebDavLoginEvents::OnLoading.Raise(false);
    }
}

}  // namespace RidizuZO
