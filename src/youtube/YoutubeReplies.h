#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "youtube/FormatDetails.h"

/// The records of the local YouTube server's JSON replies. Their keys, underscores and letter case included, are what
/// the server sends. A missing key leaves the field at its default; unknown keys are ignored. Any thread.
namespace RidizuZO::YoutubeReplies {

/// One picture of a video, channel, playlist or account.
struct Thumbnail {
    std::string Url;  ///< "url"
    int Width = 0;    ///< "width"
    int Height = 0;   ///< "height"
};

/// One video of a list.
struct YtVideoInfo {
    std::string Id;                             ///< "id"; an entry without one is dropped
    std::optional<std::string> Title;           ///< "title"
    std::vector<Thumbnail> Thumbnails;          ///< "thumbnails"
    std::optional<std::string> Author;          ///< "author"
    std::optional<std::string> Published;       ///< "published", as the server words it
    std::optional<std::string> ViewCount;       ///< "view_count", in words; its digits are kept
    std::optional<std::string> ShortViewCount;  ///< "short_view_count"
    std::optional<std::string> Duration;        ///< "duration": whole seconds, or ISO 8601
    bool IsWatched = false;                     ///< "is_watched"
    bool IsLive = false;                        ///< "is_live"; live streams are dropped from every list
};

/// One playlist of a list.
struct MyPlaylist {
    std::vector<Thumbnail> Image;            ///< "image"
    std::optional<std::string> Text;         ///< "text", the title
    std::string ContentId;                   ///< "content_id"
    std::optional<std::string> ContentType;  ///< "content_type"
    std::optional<std::string> VideoCount;   ///< "video_count", in words
};

/// One channel of a list.
struct MyChannel {
    std::string ChannelId;                       ///< "channelId"
    std::optional<std::string> AuthorName;       ///< "authorName"
    std::vector<Thumbnail> AuthorThumbnails;     ///< "authorThumbnails"
    std::optional<std::string> ChannelName;      ///< "channelName"
    std::optional<std::string> SubscriberCount;  ///< "subscriberCount"
};

/// A name that comes either as one text or as a run of pieces.
struct AccountName {
    std::vector<std::string> Runs;    ///< "runs", each piece's "text"
    std::optional<std::string> Text;  ///< "text"
    /// The one text, else the pieces joined.
    std::string Shown() const;
};

/// The sign-in profile of an account.
struct DirectSigninUserProfile {
    std::optional<std::string> AccountName;  ///< "accountName"
    std::optional<std::string> Email;        ///< "email"
    std::vector<Thumbnail> AccountPhoto;     ///< "accountPhoto" / "thumbnails"
    bool HasChannel = false;                 ///< "hasChannel"
};

/// One account of the `getAccountInfo` reply, under "contents" of "contents".
struct AccountItem {
    YoutubeReplies::AccountName AccountName;         ///< "account_name"
    std::vector<Thumbnail> AccountPhoto;             ///< "account_photo"
    std::optional<DirectSigninUserProfile> Profile;  ///< "endpoint" / "payload" / "directSigninUserProfile"
};

/// The reply of `getloginStatus`; a JSON null reads as empty.
struct LoginStatus {
    std::string userCode;
    std::string verificationUrl;
    std::string loginStatus;
};

/// The tabs that `getChannelStatus` names: "has_home", "has_playlists", "has_videos", "has_podcasts", each as text
/// ("True" for a JSON true), or absent when the reply lacks it.
using ChannelStatus = std::vector<std::optional<std::string>>;

/// Each throws `std::runtime_error` when the body is not of its form.
std::vector<YtVideoInfo> ParseVideos(std::string_view body);
std::vector<MyPlaylist> ParsePlaylists(std::string_view body);
std::vector<MyChannel> ParseChannels(std::string_view body);
LoginStatus ParseLoginStatus(std::string_view body);
ChannelStatus ParseChannelStatus(std::string_view body);
/// The accounts under "contents" of "contents"; none when the reply has no such list.
std::vector<AccountItem> ParseAccounts(std::string_view body);
/// The first account's first picture; none when the reply names no picture.
std::optional<Thumbnail> ParseAccountPicture(std::string_view body);

/// The formats of a `getBasicInfo` reply, in order. Sizes only where they read as 32-bit integers.
struct BasicInfo {
    std::string status;
    std::string reason;
    std::vector<FormatDetails> formats;
};
BasicInfo ParseBasicInfo(std::string_view body);

}  // namespace RidizuZO::YoutubeReplies
