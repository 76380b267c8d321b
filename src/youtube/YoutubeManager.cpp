/*
 * Turns replies about YouTube videos, channels and playlists into the library's records, and looks
 * after their pictures. The Deal functions build a record for each usable entry, take over what
 * the library has stored and insert the records it does not know. Folder pictures are then
 * requested through the UI thread, fetched by the DownloadPicture coroutine and kept as PNG in a
 * map in memory, while a video's picture goes to the database. One plain mutex guards that map and
 * the set of downloads under way, so code that holds it must not call a function here that locks
 * it. JSGetDetailYoutubeInfoAsync asks the local server for the streams of a single video.
 */
#include "youtube/YoutubeManager.h"

#include <mutex>
#include <set>

#include <unicode/numberformatter.h>

#include "browser/FileScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "foundation/jobs/CoroutineManager.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "media/pictures/MnnInterface.h"
#include "media/pictures/PictureInfoTool.h"
#include "platform/core/Strings.h"
#include "platform/ui/text/Localization.h"
#include "youtube/JSPlugin.h"

namespace RidizuZO::YoutubeManager {
namespace {

using namespace YoutubeReplies;

std::mutex _pictureLock;
// PNG bytes by the folder's PathOrUrl. Entries are added and never replaced or removed here, so
// the first picture of a folder stays while the process runs.
std::map<std::string, std::vector<std::uint8_t>> _youtubDirSpriteDic;  // Guarded by _pictureLock.
// The ids whose download has started and not ended. DownloadYoutubeCustomThumbnail enters an id
// and DownloadPicture takes it out on its way out.
std::set<std::string> _picturesOnTheirWay;                             // Guarded by _pictureLock.

/// The first picture's address, when it is one that may be fetched.
std::optional<std::string> FirstPicture(const std::vector<Thumbnail>& pictures) {
    // Only the first entry is looked at, and only for being empty; whether it is a web address is
    // checked in DownloadYoutubeCustomThumbnail, before anything is fetched.
    if (pictures.empty() || pictures.front().Url.empty()) return std::nullopt;
    return pictures.front().Url;
}

// Accepts both forms of length and gives seconds: "253" stays 253, while "PT4M13S" is converted to
// 253000 and divided to 253. A negative value means that the text is not a duration, and is handed
// on for the caller to test.
std::int64_t DurationSeconds(std::string_view text) {
    const std::int64_t value = HelperScript::ConvertToDuration(text);
    // A whole number is already seconds; an ISO 8601 length comes back in milliseconds.
    if (value < 0 || strings::Parse<std::int64_t>(text)) return value;
    return value / 1000;
}

/// Folders of one reply kind, taken over from the library where it knows them.
template <class Entry, class Make>
RecordList DealFolders(const std::vector<Entry>& entries, const std::string& path, Make make) {
    DataBaseManager& library = *DataBaseManager::Singleton();
    RecordList result;
    std::vector<DirectoryPtr> fresh;
    for (const Entry& entry : entries) {
        auto folder = make(entry);
        // An entry without an id gives no folder and is left out of the result.
        if (!folder) continue;
        if (const DirectoryPtr stored = library.GetDirectory(folder->PathOrUrl)) {
            // The stored values go in first; the location and Finish come after, so that what this
            // reply says replaces what the library remembered.
            folder->Set(*stored);
        } else {
            // The list shares the object, so what Finish writes below is there when the folder is
            // inserted after the loop.
            fresh.push_back(folder);
        }
        folder->Location = path;
        const YouTubeDirectoryFileInfo& made = *folder;
        make.Finish(*folder, entry);
        if (made.thumbnailPath) {
            const std::scoped_lock lock(_pictureLock);
            if (!_youtubDirSpriteDic.contains(folder->PathOrUrl)) {
                // Queued and not called, because the function takes the lock that is held here,
                // and a thread that locks a std::mutex twice deadlocks. The lambda's copy of the
                // pointer keeps the folder alive until then.
                UIThread::Singleton()->Enqueue([folder] { DownloadYoutubeCustomThumbnail(folder); });
            }
        }
        result.push_back(std::move(folder));
    }
    // One insertion for the whole list, and none when the library knew every folder.
    if (!fresh.empty()) library.InsertDirectory(fresh);
    return result;
}

// The channel half of DealFolders, in two steps: the call makes a folder with its id and name, or
// null to skip the entry, and Finish writes the remaining fields once the stored values have been
// taken over.
struct ChannelFolder {
    std::shared_ptr<YouTubeDirectoryFileInfo> operator()(const MyChannel& channel) const {
        if (channel.ChannelId.empty()) {
            LogHelper::Warning("DealMyChannels IsNullOrEmpty Id ");
            return nullptr;
        }
        auto folder = std::make_shared<YouTubeDirectoryFileInfo>();
        folder->PathOrUrl = channel.ChannelId;
        folder->SetFileName(channel.AuthorName.value_or(""));
        LogHelper::Info("authorInfo channelID:{},authorName:{},subscribeCount:{}", channel.ChannelId,
                        channel.AuthorName.value_or(""), channel.SubscriberCount.value_or(""));
        return folder;
    }
    void Finish(YouTubeDirectoryFileInfo& folder, const MyChannel& channel) const {
        folder.subscriberCount = channel.SubscriberCount;
        folder.channelName = channel.ChannelName;
        folder.FileFolderType = FileFolderType::YouTubeChannel;
        // Without a picture in the reply, the path that came from the library stays.
        if (auto picture = FirstPicture(channel.AuthorThumbnails)) folder.thumbnailPath = std::move(picture);
    }
};

// The same two steps for a playlist, whose ContentId is the key under which the library and the
// picture map know it.
struct PlaylistFolder {
    std::shared_ptr<YouTubeDirectoryFileInfo> operator()(const MyPlaylist& playlist) const {
        if (playlist.ContentId.empty()) {
            LogHelper::Warning("JSDealPlayList IsNullOrEmpty video.Id");
            return nullptr;
        }
        auto folder = std::make_shared<YouTubeDirectoryFileInfo>();
        folder->PathOrUrl = playlist.ContentId;
        folder->SetFileName(playlist.Text.value_or(""));
        return folder;
    }
    void Finish(YouTubeDirectoryFileInfo& folder, const MyPlaylist& playlist) const {
        folder.videoCount = playlist.VideoCount;
        folder.FileFolderType = FileFolderType::YouTubePlaylist;
        if (auto picture = FirstPicture(playlist.Image)) folder.thumbnailPath = std::move(picture);
    }
};

/// Scales a folder's picture to thumbnail size and keeps the first one that arrives for its id.
void PngInsertDic(const std::vector<std::uint8_t>& bytes, const std::string& id) {
    // Decoded at full size first, only to learn the dimensions from which the thumbnail's size is
    // worked out; the second decoding scales to that size.
    const std::optional<RgbImage> source = MnnInterface::DecodeToRgb(bytes);
    if (!source || source->width == 0 || source->height == 0) return;
    const ImageSize size = ImageTool::getThumbnailWH({source->width, source->height});
    const std::optional<RgbImage> scaled = MnnInterface::DecodeToRgb(bytes, size);
    if (!scaled) return;
    std::vector<std::uint8_t> png = MnnInterface::EncodeRgbToPng(*scaled);
    if (png.empty()) return;
    {
        const std::scoped_lock lock(_pictureLock);
        // try_emplace leaves an existing entry as it is. In that case nothing on show has changed,
        // and the refresh below is skipped.
        if (!_youtubDirSpriteDic.try_emplace(id, std::move(png)).second) return;
    }
    // The lists are refreshed on the UI thread, after the lock has been released. The browser may
    // not exist at that time, hence the test.
    UIThread::Singleton()->Enqueue([] {
        if (FileScrollViewManager* browser = FileScrollViewManager::Singleton()) {
            browser->SetAllViewDataDirty(ScrollViewType::YoutubeSubscriptionChannels);
            browser->SetAllViewDataDirty(ScrollViewType::YouTubeYou);
        }
    });
    LogHelper::Info("PngInsertDic Custom thumbnail crop,srcw:{},srch:{},width:{},height:{}", source->width,
                    source->height, size.width, size.height);
}

// The parameters are values because a coroutine goes on after its caller's arguments have gone.
Job<> DownloadPicture(std::string url, std::string id, bool isVideo) {
    auto request = HelperScript::HttpRequest(url);
    // Asks without waiting whether the reply is there, so the coroutine yields between checks
    // instead of blocking the thread that runs it.
    co_await CM::WaitUntil([&] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // Has to run on the way out after a failed request too: an id left in the set would make
    // DownloadYoutubeCustomThumbnail turn away every later request for it.
    const auto finished = [&] {
        const std::scoped_lock lock(_pictureLock);
        _picturesOnTheirWay.erase(id);
    };
    std::string bytes;
    try {
        bytes = request.get();
    } catch (const std::exception& error) {
        finished();
        LogHelper::Warning("DownloadYoutubeCustomThumbnailCoroutine Request Failed:{}", id);
        co_return;
    }
    const std::vector<std::uint8_t> picture(bytes.begin(), bytes.end());
    if (isVideo) {
        PictureInfoTool::PngInsertDb(picture, id);
    } else {
        PngInsertDic(picture, id);
    }
    // After the picture is stored, not before: in a gap between the two, another request would
    // find the id in neither collection and fetch the picture again.
    finished();
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    const std::string lower = strings::ToLower(address.substr(0, 8));
    return lower.starts_with("https://") || lower.starts_with("http://");
}

// Drops everything but the digits, so "1,234 views" becomes "1234" and gives 1234. Text without a
// digit gives no value, which DealYtVideoInfos logs.
std::optional<std::int64_t> ParseViewCount(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return strings::Parse<std::int64_t>(digits);
}

std::string ShortViewCount(std::int64_t count) {
    return ShortViewCount(count, platform::localization::CurrentLanguage());
}

std::string ShortViewCount(std::int64_t count, std::string_view language) {
    // English skips ICU and uses the K and M steps below, which also serve as the fallback when
    // ICU has no answer for a language.
    if (language != "en") {
        // Each language shortens with its own words and at its own steps: 1.5万 in Japanese, 2,5 Mio. in German.
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(std::string(language), status);
        const icu::number::FormattedNumber number = icu::number::NumberFormatter::withLocale(locale)
                                                        .notation(icu::number::Notation::compactShort())
                                                        .formatInt(count, status);
        std::string text;
        number.toString(status).toUTF8String(text);
        // ICU functions do nothing once the status holds a failure, so this one test covers the
        // whole chain from the locale to the text.
        if (U_SUCCESS(status) && !text.empty()) return text;
        LogHelper::Warning("ShortViewCount: no short numbers for {}: {}", language, u_errorName(status));
    }
    // From 100,000,000 the millions are shown whole, so 150,000,000 becomes "150M"; below that one
    // decimal is allowed, so 2,500,000 becomes "2.5M" and 1,500 becomes "1.5K".
    if (count > 99'999'999) return HelperScript::ToSetNumberByFormat(count, 1'000'000, "M", "#");
    if (count > 999'999) return HelperScript::ToSetNumberByFormat(count, 1'000'000, "M", "#.#");
    return HelperScript::ToSetNumberByFormat(count, 1'000, "K", "#.#");
}

RecordList DealYtVideoInfos(const std::vector<YtVideoInfo>& videos, const std::string& path) {
    if (videos.empty()) {
        LogHelper::Error("DealYtVideoInfos ytVideoInfoList is Null");
        return {};
    }
    DataBaseManager& library = *DataBaseManager::Singleton();
    RecordList result;
    std::vector<VideoPtr> fresh;
    // The views point into the ids of `videos`, which outlives the set.
    std::set<std::string_view> taken;
    for (const YtVideoInfo& entry : videos) {
        // Entries without an id, live streams and repeated ids are left out; of two entries with
        // the same id the first one counts.
        if (entry.Id.empty() || entry.IsLive || !taken.insert(entry.Id).second) continue;
        auto video = std::make_shared<YoutubeVideoFileInfo>();
        video->PathOrUrl = entry.Id;
        video->SetFileName(entry.Title.value_or(""));
        video->uploader = entry.Author;
        video->uploadDate = entry.Published;
        video->VideoType = VideoType::Youtube;
        if (entry.ViewCount && !entry.ViewCount->empty()) {
            // A count that cannot be read leaves the field empty, and the video is still listed.
            video->viewCount = ParseViewCount(*entry.ViewCount);
            if (!video->viewCount)
                LogHelper::Error("Parse viewCount failed :{} , exception:{}", *entry.ViewCount, "no digits");
        }
        if (entry.Duration) {
            const std::int64_t seconds = DurationSeconds(*entry.Duration);
            if (seconds < 0) {
                LogHelper::Error("Parse Duration failed :{} , exception:{}", *entry.Duration, "not a duration");
            } else {
                video->Duration = seconds;
            }
        }
        video->Location = path;
        // A stored record of another type is not taken over, and the video is then treated as new.
        if (const VideoPtr stored = library.GetVideoMeta(entry.Id); stored && stored->Is<YoutubeVideoFileInfo>()) {
            video->Set(*stored);
        } else {
            fresh.push_back(video);
        }
        // Set after the stored values, so the address in this reply wins; without one the stored
        // path stays. A new video is already in `fresh`, but as a shared pointer, so it is
        // inserted with this path.
        if (auto picture = FirstPicture(entry.Thumbnails)) video->ThumbnailPath = std::move(picture);
        result.push_back(std::move(video));
    }
    if (!fresh.empty()) {
        library.InsertVideoMeta(fresh);
        for (const VideoPtr& video : fresh) library.InsertVideoLocation(*video);
    }
    return result;
}

RecordList DealMyChannels(const std::vector<MyChannel>& channels, const std::string& path) {
    if (channels.empty()) {
        LogHelper::Error("DealMyChannels channelsList is Null");
        return {};
    }
    return DealFolders(channels, path, ChannelFolder{});
}

RecordList DealMyPlayLists(const std::vector<MyPlaylist>& playlists, const std::string& path) {
    if (playlists.empty()) {
        LogHelper::Error("DealMyPlayLists ytVideoInfoList is Null");
        return {};
    }
    return DealFolders(playlists, path, PlaylistFolder{});
}

// Waits for the server's reply without blocking and returns its text, or throws `failure` when
// there is none or it is empty. With `isStrict` the HTTP status has to be a success too; otherwise
// IsSuccess is enough.
Job<std::string> RequestBody(std::string url, std::string failure, bool isStrict) {
    const JSPlugin::PendingRequest request = JSPlugin::GetHttpRequest2(url, 15);
    co_await CM::WaitUntil([request] { return JSPlugin::IsDone(request); });
    // The reference stays valid because `request`, which owns the result, lives in the coroutine's
    // frame until the end.
    const JSPlugin::HttpRequestResult& result = request.get();
    const bool isAnswer = isStrict ? result.IsSuccessStatus() : result.IsSuccess;
    if (!isAnswer || !result.ResponseText || result.ResponseText->empty()) throw std::runtime_error(failure);
    co_return *result.ResponseText;
}

Job<std::shared_ptr<YoutubeVideoFileInfo>> JSGetDetailYoutubeInfoAsync(std::string videoId) {
    if (JSPlugin::CurrentYouTubeLoginState() == YouTubeLoginState::NotInit)
        throw std::runtime_error("The YouTube server is not running");
    if (videoId.empty()) {
        LogHelper::Warning("JSGetDetailYoutubeInfoAsync Failed! originUrl illegal");
        throw std::runtime_error("JSGetDetailYoutubeInfoAsync Failed! originUrl illegal");
    }
    // The server is asked in the name of a Quest client; every device other than a Quest 3 goes as
    // a Quest 2.
    const std::string client = HelperScript::GetDeviceInfo() == "Quest 3" ? "ANDROID_VR_QUEST3" : "ANDROID_VR_QUEST2";
    const std::string body =
        co_await RequestBody(fmt::format("{}getBasicInfo?video_id={}&client={}", JSPlugin::ServerAddress(),
                                         strings::PercentEncode(videoId), client),
                             "GetYouTubeHomeVideoList Failed");

    std::shared_ptr<YoutubeVideoFileInfo> video;
    // The stored values are copied into a new object, so what is changed below does not touch the
    // library's own record.
    if (const VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(videoId)) {
        video = std::make_shared<YoutubeVideoFileInfo>();
        video->Set(*stored);
    }
    if (!video) {
        video = std::make_shared<YoutubeVideoFileInfo>();
        video->PathOrUrl = videoId;
    }
    video->VideoType = VideoType::Youtube;

    BasicInfo info = ParseBasicInfo(body);
    // Tested before the formats are used, so a video that cannot be played throws with the
    // server's reason and yields no half-filled record.
    if (info.status != "OK") {
        LogHelper::Info("playabilityStatus error, status:{} ,reason:{}", info.status, info.reason);
        throw std::runtime_error("playabilityStatus status error: " + info.reason);
    }
    // Whatever the server names goes on to the player and the HTTP client, and so has to be a web address.
    std::erase_if(info.formats, [](const FormatDetails& format) {
        const bool isRefused = !IsWebAddress(format.Url);
        if (isRefused) LogHelper::Warning("A YouTube stream with an address that is not http or https is left out");
        return isRefused;
    });
    auto formats = std::make_shared<const std::vector<FormatDetails>>(std::move(info.formats));
    video->FormatDetailsList = formats;
    // Resolutions that came with the stored record are kept; they are worked out from the formats
    // only when there are none.
    if (!video->resolutionsDic) {
        if (auto resolutions = HelperScript::GetResolutionsDic(*formats))
            video->resolutionsDic = std::make_shared<const YoutubeVideoFileInfo::Resolutions>(std::move(*resolutions));
    }
    co_return video;
}

void DownloadYoutubeCustomThumbnail(const RecordPtr& record) {
    if (!record || record->PathOrUrl.empty()) return;
    std::optional<std::string> url;
    bool isVideo = false;
    // A record of any other type leaves `url` empty and is dropped by the test below.
    if (const auto* video = record->As<YoutubeVideoFileInfo>()) {
        url = video->ThumbnailDownloadUrl();
        isVideo = true;
    } else if (const auto* folder = record->As<YouTubeDirectoryFileInfo>()) {
        url = folder->thumbnailPath;
    }
    if (!url || !IsWebAddress(*url)) return;
    {
        const std::scoped_lock lock(_pictureLock);
        // Only folder pictures are kept in the map; a video's goes to the database, so that case
        // is not looked up here.
        if (!isVideo && _youtubDirSpriteDic.contains(record->PathOrUrl)) return;
        // The insertion is test and claim in one step under the lock: of two callers with the same
        // id, one starts the download and the other returns.
        if (!_picturesOnTheirWay.insert(record->PathOrUrl).second) return;
    }
    CoroutineManager::StartCoroutine(DownloadPicture(*url, record->PathOrUrl, isVideo),
                                     {.priority = CoroutinePriority::GetYoutubeCustomThumbnail});
}

std::vector<std::uint8_t> GetDirectoryPicture(const std::string& folderUrl) {
    // The bytes are returned as a copy, so the caller can use them after the lock is released; an
    // unknown folder gives an empty vector.
    const std::scoped_lock lock(_pictureLock);
    const auto found = _youtubDirSpriteDic.find(folderUrl);
    return found == _youtubDirSpriteDic.end() ? std::vector<std::uint8_t>{} : found->second;
}

std::size_t DirectoryPictureCount() {
    const std::scoped_lock lock(_pictureLock);
    return _youtubDirSpriteDic.size();
}

}  // namespace RidizuZO::YoutubeManager
