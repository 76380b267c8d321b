/*
 * Turns a folder's address and name into a request to the PC, and the JSON reply into records.
 * BrowseYoutube chooses the endpoint by the count of separators and by the Click predicates, which
 * overlap, so the order of its tests matters. ListReply builds the children with Below, whose
 * longer addresses are what the next call of BrowseYoutube reads. Listing also enters videos that
 * are new to the library, and GetDetailYoutubeInfoAsync later adds the stream formats to such a
 * library record or, failing that, to a new one.
 */
#include <array>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "library/DataBaseManager.h"
#include "media/records/YoutubeRecords.h"
#include "pcserver/PcBrowse.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcReplies.h"
#include "pcserver/api/PcServerApi.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"

// The YouTube accounts that a PC is signed in to, browsed through the PC. An account is a fixed tree of folders whose
// addresses grow by "&&" and a name or an id at each level, so that the depth of a folder is its count of "&&".
namespace RidizuZO {
namespace {

using namespace PcReplies;

// Steps two characters past each hit, so hits never overlap: "a&&b&&c" gives 2, "&&&" gives 1, and
// an account's bare e-mail gives 0.
int Separators(std::string_view address) {
    int count = 0;
    for (std::size_t at = address.find("&&"); at != std::string_view::npos; at = address.find("&&", at + 2)) ++count;
    return count;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// These texts are the shown name and the address part at once. BrowseYoutube looks the name up in
// Feeds, and the Click predicates search addresses for "Subscribed Channels" and "Playlists", so a
// name changed here alone would make its folder list as empty or miss its branch.
constexpr std::array<std::string_view, 7> AccountFolders{
    "Home", "Subscription", "History", "Playlists", "Liked Videos", "Watch Later", "Subscribed Channels"};

struct Feed {
    std::string_view folder;
    std::string_view path;
    std::string_view libraryType;  ///< Empty: none is sent.
};
// Looked up by folder name, so the order is free. The last four share one endpoint and differ in
// the library type alone.
constexpr std::array<Feed, 7> Feeds{{{"Home", "/youtube/home_feed", ""},
                                     {"Subscription", "/youtube/subscription_feed", ""},
                                     {"Subscribed Channels", "/youtube/subscription", ""},
                                     {"History", "/youtube/library", "history"},
                                     {"Watch Later", "/youtube/library", "watchLater"},
                                     {"Playlists", "/youtube/library", "playlist"},
                                     {"Liked Videos", "/youtube/library", "likedVideos"}}};

// Takes the folder names that BrowseYoutube gives to a channel's children. Another name yields an
// empty text, which is sent as the content type all the same.
std::string ContentType(std::string_view name) {
    if (name == "Videos") return "video";
    if (name == "Podcasts") return "podcast";
    if (name == "Playlists") return "playlist";
    if (name == "Home") return "home";
    return "";
}

// Makes a child one level deeper, on the same PC as its parent. The id and localfs_path stay
// unset, because callers derive them in different ways: from the parent, from the reply or not at
// all.
std::shared_ptr<QuillcastNewDirectoryInfo> Below(const QuillcastNewDirectoryInfo& parent, std::string_view part,
                                                 std::string name) {
    auto folder = std::make_shared<QuillcastNewDirectoryInfo>();
    folder->PathOrUrl = parent.PathOrUrl + "&&" + std::string(part);
    folder->ip = parent.ip;
    folder->quillcastType = parent.quillcastType;
    folder->SortTime = parent.SortTime;
    folder->SetFileName(std::move(name));
    return folder;
}

// Works for the account folder too: without "&&", find gives npos and substr then takes the whole
// address.
std::string EmailOf(const QuillcastNewDirectoryInfo& folder) {
    return folder.PathOrUrl.substr(0, folder.PathOrUrl.find("&&"));
}

// Blocks the calling thread until the future is ready. An absent reply becomes NoReply, which
// keeps it apart from the JSON exceptions that a malformed reply raises later in Parse.
std::string Ask(const QuillcastNewDirectoryInfo& folder, std::string_view path, const Json& body) {
    auto reply =
        NewQuillcastManager::FetchNodeInfoSync(PcServerApi::Address(folder.ip.value_or(""), path), body.dump()).get();
    if (!reply) throw PcBrowse::NoReply("the PC does not answer for YouTube");
    return std::move(*reply);
}

void AddPageToken(Json& body, const std::optional<std::string>& pageToken) {
    // The token travels as the dumped text of a JSON object, as ListReply stores it. It is parsed
    // back so that the PC receives an object again and not a quoted string; a text that is not
    // JSON throws.
    if (pageToken) body["page_token"] = Json::parse(*pageToken);
}

std::shared_ptr<YoutubeVideoFileInfo> VideoOf(const QuillcastNewDirectoryInfo& folder, const Json& entry) {
    auto video = std::make_shared<YoutubeVideoFileInfo>();
    // The address is "ip&&email&&video id" and leaves out the folder, so a video found under both
    // History and Liked Videos has one library entry. GetDetailYoutubeInfoAsync splits the address
    // into these same three parts.
    video->PathOrUrl =
        fmt::format("{}&&{}&&{}", folder.ip.value_or(""), EmailOf(folder), Text(entry, "video_id").value_or(""));
    video->VideoType = VideoType::QuillcastYoutube;
    video->SetFileName(Text(entry, "video_name").value_or(""));
    video->ThumbnailPath = Text(entry, "thumbnail_url");
    // An empty duration counts as missing, so ConvertToSeconds is not called for it and the record
    // keeps its initial value. The optional fields below likewise change nothing when absent.
    if (const auto duration = Text(entry, "duration"); duration && !duration->empty()) {
        video->Duration = HelperScript::ConvertToSeconds(*duration);
    }
    if (const auto size = Number(entry, "size")) video->FileSize = *size;
    if (const auto date = Text(entry, "publish_time"); date && !date->empty()) video->uploadDate = date;
    if (const auto time = Number(entry, "time")) video->SortTime = HelperScript::FromUnixTimeSeconds(*time);
    return video;
}

// The first of videos, playlists and channels that is present and not null decides the kind of
// listing; the others are then ignored. If none is there, records keeps its default. An exception
// from a wrongly typed entry abandons the whole page.
PcListing ListReply(const QuillcastNewDirectoryInfo& folder, const std::string& text) {
    const Json reply = Parse(text);
    PcListing listing;
    const Json& token = Member(reply, "page_token");
    // A missing token, a null and an empty object all mean that there is no next page. A token of
    // any other type than object is an error.
    if (!token.is_null()) {
        if (!token.is_object()) throw std::runtime_error("page_token is no object");
        if (!token.empty()) listing.nextPageToken = token.dump();
    }
    if (const Json& videos = Member(reply, "videos"); !videos.is_null()) {
        RecordList list;
        std::vector<VideoPtr> fresh;
        for (const Json& entry : videos) {
            auto video = VideoOf(folder, entry);
            // Videos that the library knows are not inserted again, so listing a folder does not
            // write over their entries. The new ones are gathered and inserted with one call after
            // the loop.
            if (!DataBaseManager::Singleton()->GetVideoMeta(video->PathOrUrl)) fresh.push_back(video);
            list.push_back(std::move(video));
        }
        if (!fresh.empty()) DataBaseManager::Singleton()->InsertVideoMeta(fresh);
        listing.records = std::move(list);
    } else if (const Json& playlists = Member(reply, "playlists"); !playlists.is_null()) {
        RecordList list;
        for (const Json& entry : playlists) {
            const std::string id = Text(entry, "playlist_id").value_or("");
            auto playlist = Below(folder, id, Text(entry, "title").value_or(""));
            playlist->id = id;
            list.push_back(std::move(playlist));
        }
        listing.records = std::move(list);
    } else if (const Json& channels = Member(reply, "channels"); !channels.is_null()) {
        RecordList list;
        for (const Json& entry : channels) {
            const std::string id = Text(entry, "channel_id").value_or("");
            // The id becomes the last part of the address: under "email&&Subscribed Channels" a
            // channel gets "email&&Subscribed Channels&&id", whose two separators are what
            // ClickChannelDirectory looks for.
            auto channel = Below(folder, id, Text(entry, "name").value_or(""));
            channel->id = id;
            list.push_back(std::move(channel));
        }
        listing.records = std::move(list);
    }
    return listing;
}

}  // namespace

namespace PcBrowse {

// True for a folder that stands for a channel itself: "email&&Your Channel" or "email&&Subscribed
// Channels&&id". The single "&" on either side of the searched name is the end of one separator
// and the start of the next.
bool ClickChannelDirectory(const BaseFileInfo& folder) {
    const int count = Separators(folder.PathOrUrl);
    return (count == 1 && folder.FileName() == "Your Channel") ||
           (count == 2 && Contains(folder.PathOrUrl, "&Subscribed Channels&"));
}

// True one level below a channel, as for "email&&Your Channel&&Videos" with two separators or
// "email&&Subscribed Channels&&id&&Videos" with three.
bool ClickChannelChildDirectory(const BaseFileInfo& folder) {
    const int count = Separators(folder.PathOrUrl);
    return (count == 2 && Contains(folder.PathOrUrl, "&Your Channel&&")) ||
           (count == 3 && Contains(folder.PathOrUrl, "&Subscribed Channels&&"));
}

// A single playlist lies at depth 2 in "email&&Playlists&&id", at 3 below Your Channel and at 4
// below a subscribed channel. The account's own Playlists folder has depth 1 and is a feed. A
// channel's Playlists folder passes this test as well, so callers must ask
// ClickChannelChildDirectory first.
bool ClickPlayList(const BaseFileInfo& folder) {
    const int count = Separators(folder.PathOrUrl);
    return Contains(folder.PathOrUrl, "Playlists") && count >= 2 && count <= 4;
}

// Lists one level below the folder, blocking on the PC's reply. The account and channel levels are
// fixed menus and ignore the page token. An address that fits no branch gives an empty list
// without a request.
PcListing BrowseYoutube(const QuillcastNewDirectoryInfo& folder, const std::optional<std::string>& pageToken) {
    const int count = Separators(folder.PathOrUrl);
    const std::string email = EmailOf(folder);
    if (count == 0) {
        // At depth 0 the whole address is the e-mail. The seven folders are fixed; the reply is
        // needed to learn whether the account has a channel and what its id is.
        const Json reply = Parse(Ask(folder, "/youtube/account", Json{{"email", folder.PathOrUrl}}));
        RecordList list;
        for (const std::string_view name : AccountFolders) {
            auto child = Below(folder, name, std::string(name));
            child->id = folder.id.value_or("") + "&&" + std::string(name);
            child->localfs_path = folder.localfs_path.value_or("") + "&&" + std::string(name);
            list.push_back(std::move(child));
        }
        // A missing or non-boolean flag throws, so the listing fails as a whole instead of
        // silently lacking the channel.
        if (reply.at("has_channel").get<bool>()) {
            auto channel = Below(folder, "Your Channel", "Your Channel");
            // Unlike its siblings, this folder takes its id from the reply, because opening it
            // sends the id as channel_id.
            channel->id = Text(reply, "channel_id");
            channel->localfs_path = folder.localfs_path.value_or("") + "&&Your Channel";
            list.push_back(std::move(channel));
        }
        return {.records = std::move(list)};
    }
    if (ClickChannelDirectory(folder)) {
        const Json reply =
            Parse(Ask(folder, "/youtube/channel_info", Json{{"email", email}, {"channel_id", folder.id.value_or("")}}));
        RecordList list;
        for (const auto& [flag, name] : {std::pair{"has_videos", "Videos"}, std::pair{"has_podcasts", "Podcasts"},
                                         std::pair{"has_playlists", "Playlists"}, std::pair{"has_home", "Home"}}) {
            if (!reply.at(flag).get<bool>()) continue;
            auto child = Below(folder, name, name);
            // The child keeps the channel's id: the request for its content sends that id and
            // tells Videos from Podcasts by the folder's name.
            child->id = folder.id;
            child->localfs_path = folder.localfs_path.value_or("") + "&&" + name;
            list.push_back(std::move(child));
        }
        return {.records = std::move(list)};
    }
    Json body{{"email", email}};
    std::string_view path;
    // Has to come before ClickPlayList. "email&&Your Channel&&Playlists" satisfies both, and the
    // other order would send the channel's id as a playlist_id.
    if (ClickChannelChildDirectory(folder)) {
        path = "/youtube/channel_content";
        body["content_type"] = ContentType(folder.FileName());
        body["channel_id"] = folder.id.value_or("");
    } else if (ClickPlayList(folder)) {
        path = "/youtube/playlist";
        body["playlist_id"] = folder.id.value_or("");
    } else if (count == 1) {
        body["email"] = folder.PathOrUrl.substr(0, folder.PathOrUrl.rfind("&&"));
        const auto feed = std::ranges::find(Feeds, folder.FileName(), &Feed::folder);
        if (feed == Feeds.end()) return {.records = RecordList{}};
        path = feed->path;
        if (!feed->libraryType.empty()) body["library_type"] = feed->libraryType;
    } else {
        return {.records = RecordList{}};
    }
    AddPageToken(body, pageToken);
    return ListReply(folder, Ask(folder, path, body));
}

}  // namespace PcBrowse

// The address is taken by value so that it lives in the coroutine's frame; it is read again after
// the co_await, when a caller's string might be gone.
Job<std::shared_ptr<YoutubeVideoFileInfo>> NewQuillcastManager::GetDetailYoutubeInfoAsync(std::string address) {
    const auto parts = strings::Split(address, "&&");
    if (parts.size() != 3) throw std::invalid_argument("not the address of a video that a PC relays: " + address);
    const Json body{{"email", parts[1]}, {"video_id", parts[2]}};
    auto reply =
        FetchNodeInfoSync(PcServerApi::Address(std::string(parts[0]), "/youtube/get_video_basic_info"), body.dump());
    // Yields until the future is ready, so that the get() below does not block the thread.
    co_await CM::WaitUntil([&reply] { return IsReady(reply); });
    const std::optional<std::string> text = reply.get();
    if (!text) {
        LogHelper::Warning("GetDetailYoutubeInfoAsync Failed! date == null");
        throw std::runtime_error("");
    }

    // A record from the library is completed in preference to a new one, which would know no more
    // than its address and type. A new record is not inserted here.
    std::shared_ptr<YoutubeVideoFileInfo> video =
        RecordCast<YoutubeVideoFileInfo>(DataBaseManager::Singleton()->GetVideoMeta(address));
    if (!video) {
        video = std::make_shared<YoutubeVideoFileInfo>();
        video->PathOrUrl = address;
        video->VideoType = VideoType::QuillcastYoutube;
    }
    // Copies the member, since the parsed document is a temporary that ends with this statement.
    const Json basic = Parse(*text).at("basic_info");
    // Both keys are checked up front because operator[] on a const Json must not be used with a
    // missing key.
    if (!basic.contains("playability_status") || !basic.contains("format_details")) {
        throw std::runtime_error("JSGetDetailYoutubeInfoAsync Json Exception: " + basic.dump());
    }
    const Json& playability = basic["playability_status"];
    const std::string status = Text(playability, "status").value_or("");
    // A missing status reads as an empty text and so is refused like any other that is not "OK".
    if (status != "OK") {
        const std::string reason = Text(playability, "reason").value_or("");
        LogHelper::Info("playabilityStatus error, status:{} ,reason:{}", status, reason);
        throw std::runtime_error("playabilityStatus status error: " + reason);
    }
    auto formats = std::make_shared<std::vector<FormatDetails>>();
    for (const Json& entry : basic["format_details"]) {
        // Accepts either spelling of a key and prefers the first. Both are read each time, so a
        // camel-case value of the wrong type throws even when the snake-case one is present.
        auto text = [&entry](const char* snake, const char* camel) {
            return Text(entry, snake).value_or(Text(entry, camel).value_or(""));
        };
        auto number = [&entry](const char* snake, const char* camel) -> std::optional<int> {
            auto value = Number(entry, snake);
            if (!value) value = Number(entry, camel);
            if (!value) return std::nullopt;
            return static_cast<int>(*value);
        };
        FormatDetails format{.Url = text("url", "url"),
                             .MimeType = text("mime_type", "mimeType"),
                             .Quality = text("quality", "quality"),
                             .QualityLabel = text("quality_label", "qualityLabel"),
                             .Fps = number("fps", "fps"),
                             .Bitrate = number("bitrate", "bitrate"),
                             .AverageBitrate = number("average_bitrate", "averageBitrate"),
                             .Width = number("width", "width"),
                             .Height = number("height", "height")};
        // The player opens whatever address it is given, so a PC may only hand over web addresses.
        if (!PcServerApi::IsPlayableAddress(format.Url)) {
            // An entry without a url also ends here, as its text is empty. Skipping it leaves the
            // remaining formats usable.
            LogHelper::Warning("A stream of {} is left out: its address is not http", address);
            continue;
        }
        formats->push_back(std::move(format));
    }
    // The formats are replaced on each call, whereas resolutions that the record already has are
    // kept.
    video->FormatDetailsList = formats;
    if (!video->resolutionsDic) {
        if (auto resolutions = HelperScript::GetResolutionsDic(*formats)) {
            video->resolutionsDic = std::make_shared<const YoutubeVideoFileInfo::Resolutions>(std::move(*resolutions));
        }
    }
    co_return video;
}

}  // namespace RidizuZO
