/*
 * Brings a picture's file into memory by the route that suits its record class: a pool thread for
 * local files, the SMB manager, or one shared HTTP client for the rest. Expected failures come
 * back as an outcome, while HTTP and network errors and timeouts are thrown. `FetchPicture` picks
 * the route, and both HTTP routes end in `Download`, whose empty result means just one thing: the
 * body was too large. `Downloaded` turns that into a log line and a mark on the record.
 */
#include "media/pictures/PictureFetch.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "library/DataBaseManager.h"
#include "media/WaitWithin.h"
#include "media/records/Records.h"
#include "media/thumbnails/SpriteManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/net/HttpClient.h"
#include "shares/smb/SMBManager.h"

namespace RidizuZO {
namespace {

using Outcome = FetchedPicture::Outcome;

constexpr int PatienceSeconds = 120;

Job<FetchedPicture> ReadLocalFile(std::string path) {
    // The work owns a copy of the path, so it does not depend on the coroutine's frame, which may
    // be gone if the wait gives up first.
    auto reading = ThreadPool::Shared().Run([path]() -> FetchedPicture {
        std::error_code error;
        const std::uintmax_t length = std::filesystem::file_size(path, error);
        if (error) return {Outcome::Unavailable};
        // The size is checked before reading, so an oversized file never takes up memory. A file
        // of exactly the limit is still read. `cmp_greater` compares by value even if the two
        // integer types differ in sign.
        if (std::cmp_greater(length, SpriteManager::MaxPictureByteLength.load())) return {Outcome::FileTooLarge};
        std::optional<std::string> bytes = files::Read(path);
        return bytes ? FetchedPicture{.bytes = std::move(*bytes)} : FetchedPicture{Outcome::Unavailable};
    });
    co_await WaitWithin(PatienceSeconds, [&] { return IsReady(reading); }, "read picture timeOut url : " + path);
    co_return reading.get();
}

Job<FetchedPicture> DownloadFromSmb(std::string address) {
    auto download = SMBManager::DownloadPicture(ParseSMBArgs(address));
    co_await WaitWithin(
        PatienceSeconds, [&] { return IsReady(download); }, "downloadsmbPicture timeOut url : " + address);
    std::optional<std::string> bytes = download.get();
    co_return bytes ? FetchedPicture{.bytes = std::move(*bytes)} : FetchedPicture{Outcome::Unavailable};
}

Job<std::optional<std::string>> Download(HttpRequest request, std::string timeoutMessage) {
    // Made at the first download and shared by later ones. Its own limit is 240 s, twice the wait
    // below, so the job's timeout with its descriptive message comes first.
    static HttpClient client{std::chrono::seconds(2 * PatienceSeconds)};
    request.maxBodySize = SpriteManager::MaxPictureByteLength;
    const PendingRequest download = client.Start(std::move(request));
    co_await WaitWithin(PatienceSeconds, [&] { return download.IsDone(); }, std::move(timeoutMessage));

    const HttpResponse& response = download.Response();
    // Tested before `IsSuccess`, because an oversized body must reach the caller as an empty
    // result and not as an exception.
    if (response.outcome == HttpResponse::Outcome::TooLarge) co_return std::nullopt;
    if (!response.IsSuccess()) throw std::runtime_error(response.error);
    co_return response.body;
}

// Failures other than size have been thrown before this is called, so absent bytes can safely be
// read as too large and the record marked for good.
FetchedPicture Downloaded(std::optional<std::string> bytes, PictureFileInfo& picture, std::string_view whenTooLarge) {
    if (bytes) return {.bytes = std::move(*bytes)};
    LogHelper::Info("{}{}", whenTooLarge, picture.PathOrUrl);
    MarkPictureNotWorking(picture);
    return {Outcome::DownloadTooLarge};
}

}  // namespace

// The order of the tests does not matter to the result as long as a record is of one class. The
// address is passed as stored, except for the last group, which is fetched from `GetPlayUrl`.
Job<FetchedPicture> FetchPicture(PicturePtr picture) {
    if (picture->Is<LocalPictureFileInfo>()) co_return co_await ReadLocalFile(picture->PathOrUrl);
    if (picture->Is<SMBPictureFileInfo>()) co_return co_await DownloadFromSmb(picture->PathOrUrl);
    if (picture->Is<WebDavPictureFileInfo>()) {
        co_return Downloaded(co_await DownloadFileWithWebDav(picture->PathOrUrl, picture->FileName()), *picture,
                             "Picture download failed or exceeded size limit for url: ");
    }
    if (picture->Is<DLNAPictureFileInfo>() || picture->Is<USBPictureFileInfo>() ||
        picture->Is<QuillcastNewPictureInfo>()) {
        co_return Downloaded(co_await DownloadFileWithSizeLimit(picture->GetPlayUrl()), *picture,
                             "Picture bytes large than limit,failed,url:");
    }
    co_return FetchedPicture{Outcome::UnknownSource};
}

// Not a coroutine itself: it hands its arguments by value to `Download`, whose frame keeps them
// alive after this returns.
Job<std::optional<std::string>> DownloadFileWithSizeLimit(std::string url) {
    return Download({.url = url}, "downloadDlnaORUsbPicture timeOut url : " + url);
}

Job<std::optional<std::string>> DownloadFileWithWebDav(std::string url, std::string fileName) {
    // A login in the address, as older versions stored it, is neither sent nor logged: the saved one is.
    const auto address = ShareAddress::Parse(url);
    if (!address || address->IsSmb()) throw std::invalid_argument("Not the address of a WebDAV file: " + url);
    // Keeps the last slash: `films/old/a.jpg` gives `films/old/`. Without a slash, `rfind` returns
    // `npos`, adding 1 wraps it to 0, and the folder is empty. The name comes from `fileName`, not
    // from the address.
    const std::string folder = address->path.substr(0, address->path.rfind('/') + 1);
    HttpRequest request{.url = fmt::format("{}://{}/{}{}", address->scheme, address->HostAndPort(),
                                           strings::PercentEncode(folder, "/"), strings::PercentEncode(fileName))};

    DataBaseManager& library = *DataBaseManager::Singleton();
    if (const DevicePtr server = library.GetDeviceWithWebDavUrl(url)) {
        const auto [user, password] = library.GetCredential(server->PathOrUrl);
        // An empty user name or a missing password leaves the request without a login.
        if (user && password && !user->empty()) request.credentials = {*user, *password};
        // As the listing does: the server's challenge picks Basic or Digest.
        request.sendCredentialsFirst = false;
    }
    co_return co_await Download(std::move(request), "WebDAV download timeout for url: " + url);
}

DownloadSMBArgs ParseSMBArgs(const std::string& address) {
    const auto parsed = ShareAddress::Parse(address);
    if (!parsed || !parsed->IsSmb() || parsed->path.empty()) {
        throw std::invalid_argument("Input string is not a valid SMB argument string.");
    }
    // A login in the address, as older versions stored it, is not what the user has saved since.
    const std::string host = parsed->HostAndPort();
    // The key is the host with its port, so logins for two ports of one host are looked up
    // separately. With nothing saved, the user is `anonymous` and the password empty. The path
    // `share/a/b.jpg` becomes `share\a\b.jpg`.
    const auto [user, password] = DataBaseManager::Singleton()->GetCredential(host);
    return {host, user.value_or("anonymous"), password.value_or(""), strings::ReplaceAll(parsed->path, "/", "\\")};
}

// The flag is set first, so that both branches store it. A row that exists has just this column
// written and keeps its other values; a new row takes the whole record.
void MarkPictureNotWorking(PictureFileInfo& picture) {
    picture.VideoNotWork = true;
    DataBaseManager& library = *DataBaseManager::Singleton();
    if (library.HasPicture(picture.PathOrUrl)) {
        library.UpdateMediaColumns(picture, {"VideoNotWork"});
    } else {
        library.InsertPictureMeta(picture);
    }
}

}  // namespace RidizuZO
