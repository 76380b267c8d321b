/*
 * Turns JSON reply bodies into plain records that hold their own copies. Every body goes through
 * Parse first, which rejects text that is not JSON; the parser then checks the outer shape, and
 * last reads the fields with Text, Flag, Integer and Pictures. Those readers are lenient: a
 * missing field gives none, false or an empty list, so whatever a reply must have is checked in
 * the parser itself, which throws std::runtime_error.
 */
#include "youtube/YoutubeReplies.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace RidizuZO::YoutubeReplies {
namespace {

using Json = nlohmann::json;

Json Parse(std::string_view body) {
    // With exceptions turned off, bad text, an empty body included, comes back as a discarded
    // value that must be tested before use.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded()) throw std::runtime_error("The reply is not JSON");
    return json;
}

// Keeps a value of another kind as text: 42 becomes "42", true becomes "True", a list its JSON
// form. Only a missing key or a null gives none, so an empty text stays distinct from no text.
std::optional<std::string> Text(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_boolean()) return found->get<bool>() ? "True" : "False";
    return found->dump();
}

bool Flag(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

/// A number, or a text of digits, that fits 32 bits.
std::optional<int> Integer(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        // The range is tested before the narrowing, so 3000000000 gives none and not a wrapped
        // int.
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    if (!found->is_string()) return std::nullopt;
    const std::string& text = found->get_ref<const std::string&>();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "720" gives 720, while "720p" stops at the p and is
    // refused. Digits too large for an int set the error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Entries that are not objects are skipped, but a picture without an address or size stays in the
// list with "" or 0.
std::vector<Thumbnail> Pictures(const Json& object, const char* key) {
    std::vector<Thumbnail> pictures;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return pictures;
    for (const Json& entry : *found) {
        if (!entry.is_object()) continue;
        pictures.push_back({Text(entry, "url").value_or(""), Integer(entry, "width").value_or(0),
                            Integer(entry, "height").value_or(0)});
    }
    return pictures;
}

// Stricter than Pictures: one entry that is not an object fails the whole list. An empty list is
// valid and gives no records.
template <class Record, class Read>
std::vector<Record> ParseArray(std::string_view body, Read read) {
    const Json json = Parse(body);
    if (!json.is_array()) throw std::runtime_error("The reply is not a list");
    std::vector<Record> records;
    records.reserve(json.size());
    for (const Json& entry : json) {
        if (!entry.is_object()) throw std::runtime_error("An entry of the list is not an object");
        records.push_back(read(entry));
    }
    return records;
}

}  // namespace

// Filters nothing: an entry without an id is returned with an empty Id, and live streams are
// returned too.
std::vector<YtVideoInfo> ParseVideos(std::string_view body) {
    return ParseArray<YtVideoInfo>(body, [](const Json& entry) {
        return YtVideoInfo{.Id = Text(entry, "id").value_or(""),
                           .Title = Text(entry, "title"),
                           .Thumbnails = Pictures(entry, "thumbnails"),
                           .Author = Text(entry, "author"),
                           .Published = Text(entry, "published"),
                           .ViewCount = Text(entry, "view_count"),
                           .ShortViewCount = Text(entry, "short_view_count"),
                           .Duration = Text(entry, "duration"),
                           .IsWatched = Flag(entry, "is_watched"),
                           .IsLive = Flag(entry, "is_live")};
    });
}

std::vector<MyPlaylist> ParsePlaylists(std::string_view body) {
    return ParseArray<MyPlaylist>(body, [](const Json& entry) {
        return MyPlaylist{.Image = Pictures(entry, "image"),
                          .Text = Text(entry, "text"),
                          .ContentId = Text(entry, "content_id").value_or(""),
                          .ContentType = Text(entry, "content_type"),
                          .VideoCount = Text(entry, "video_count")};
    });
}

std::vector<MyChannel> ParseChannels(std::string_view body) {
    return ParseArray<MyChannel>(body, [](const Json& entry) {
        return MyChannel{.ChannelId = Text(entry, "channelId").value_or(""),
                         .AuthorName = Text(entry, "authorName"),
                         .AuthorThumbnails = Pictures(entry, "authorThumbnails"),
                         .ChannelName = Text(entry, "channelName"),
                         .SubscriberCount = Text(entry, "subscriberCount")};
    });
}

LoginStatus ParseLoginStatus(std::string_view body) {
    const Json json = Parse(body);
    if (!json.is_object()) throw std::runtime_error("The sign-in status is not an object");
    // Tests that the key exists, not that it has a value, so a null passes and becomes an empty
    // text below.
    for (const char* key : {"userCode", "verificationUrl", "loginStatus"})
        if (!json.contains(key)) throw std::runtime_error(std::string("The sign-in status lacks ") + key);
    return {Text(json, "userCode").value_or(""), Text(json, "verificationUrl").value_or(""),
            Text(json, "loginStatus").value_or("")};
}

ChannelStatus ParseChannelStatus(std::string_view body) {
    const Json json = Parse(body);
    if (!json.is_object()) throw std::runtime_error("The channel status is not an object");
    ChannelStatus tabs;
    // The order of the keys fixes the places in the result: has_videos is at index 2 even when
    // has_home is absent. A JSON false is stored as "False", so a filled entry does not mean that
    // the tab exists.
    for (const char* key : {"has_home", "has_playlists", "has_videos", "has_podcasts"}) tabs.push_back(Text(json, key));
    return tabs;
}

// A Text that is set wins even when it is empty; the pieces are joined without a separator.
std::string AccountName::Shown() const {
    if (Text) return *Text;
    std::string joined;
    for (const std::string& piece : Runs) joined += piece;
    return joined;
}

std::vector<AccountItem> ParseAccounts(std::string_view body) {
    const Json json = Parse(body);
    const Json* contents = json.is_object() && json.contains("contents") ? &json["contents"] : nullptr;
    if (!contents || !contents->is_object() || !contents->contains("contents")) return {};
    const Json& items = (*contents)["contents"];
    // A missing list means no accounts, but a value of another kind, null included, is an error.
    if (!items.is_array()) throw std::runtime_error("The accounts are not a list");
    std::vector<AccountItem> accounts;
    for (const Json& entry : items) {
        if (!entry.is_object()) continue;
        // Added before its parts are read, so an account without a name or profile is still
        // returned. The reference holds only until the next emplace_back, which may move the
        // elements.
        AccountItem& account = accounts.emplace_back();
        account.AccountPhoto = Pictures(entry, "account_photo");
        if (const auto name = entry.find("account_name"); name != entry.end() && name->is_object()) {
            account.AccountName.Text = Text(*name, "text");
            if (const auto runs = name->find("runs"); runs != name->end() && runs->is_array()) {
                for (const Json& run : *runs)
                    if (run.is_object()) account.AccountName.Runs.push_back(Text(run, "text").value_or(""));
            }
        }
        const Json* profilePtr = &entry;
        // Goes one level down per key and ends with a null pointer at the first level that is
        // missing or not an object.
        for (const char* key : {"endpoint", "payload", "directSigninUserProfile"}) {
            const auto found = profilePtr->find(key);
            profilePtr = found != profilePtr->end() && found->is_object() ? &*found : nullptr;
            if (!profilePtr) break;
        }
        if (!profilePtr) continue;
        const Json& profile = *profilePtr;
        account.Profile = DirectSigninUserProfile{
            .AccountName = Text(profile, "accountName"),
            .Email = Text(profile, "email"),
            .AccountPhoto = profile.contains("accountPhoto") && profile["accountPhoto"].is_object()
                                ? Pictures(profile["accountPhoto"], "thumbnails")
                                : std::vector<Thumbnail>{},
            .HasChannel = Flag(profile, "hasChannel")};
    }
    return accounts;
}

std::optional<Thumbnail> ParseAccountPicture(std::string_view body) {
    const std::vector<AccountItem> accounts = ParseAccounts(body);
    // Only the first account counts: if it has no picture, the result is none even when a later
    // one has.
    if (accounts.empty() || accounts.front().AccountPhoto.empty()) return std::nullopt;
    return accounts.front().AccountPhoto.front();
}

BasicInfo ParseBasicInfo(std::string_view body) {
    const Json json = Parse(body);
    // Each key is known to exist before its value is looked up, which the const operator[]
    // requires. An empty format_details passes.
    if (!json.is_object() || !json.contains("playability_status") || !json.contains("format_details") ||
        !json["format_details"].is_array() || !json["playability_status"].is_object()) {
        throw std::runtime_error("JSGetDetailYoutubeInfoAsync Json Exception: " + std::string(body));
    }
    const Json& playability = json["playability_status"];
    BasicInfo info{Text(playability, "status").value_or(""), Text(playability, "reason").value_or(""), {}};
    for (const Json& entry : json["format_details"]) {
        if (!entry.is_object()) continue;
        FormatDetails format;
        format.Url = Text(entry, "url").value_or("");
        format.Quality = Text(entry, "quality").value_or("");
        format.QualityLabel = Text(entry, "qualityLabel").value_or("");
        format.MimeType = Text(entry, "mime_type").value_or("");
        // Unlike a picture's size, which falls back to 0, an unreadable size stays none here.
        format.Width = Integer(entry, "width");
        format.Height = Integer(entry, "height");
        info.formats.push_back(std::move(format));
    }
    return info;
}

}  // namespace RidizuZO::YoutubeReplies
