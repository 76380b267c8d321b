#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/jobs/Job.h"
#include "media/records/YoutubeRecords.h"
#include "youtube/YoutubeReplies.h"

/// Turns the local YouTube server's list replies into the library's records, fetches a video's streams when it is
/// played, and fetches the pictures of videos, channels and playlists.
namespace RidizuZO::YoutubeManager {

/// The names of the channels, playlists and tabs that were entered, by their ids, for the breadcrumbs. Main thread.
inline std::map<std::string, std::string> subscriptionIdandNameDic;

/// The signed-in user's picture; none while nobody is signed in. Main thread.
inline std::optional<YoutubeReplies::Thumbnail> accountThumbnial;

/// Worker thread: each writes the videos or folders that the library lacks and takes over those it has. `path` is the
/// list's location key, which becomes each record's `Location`. Entries without an id, repeated videos and live
/// streams are left out.
RecordList DealYtVideoInfos(const std::vector<YoutubeReplies::YtVideoInfo>& videos, const std::string& path);
RecordList DealMyChannels(const std::vector<YoutubeReplies::MyChannel>& channels, const std::string& path);
RecordList DealMyPlayLists(const std::vector<YoutubeReplies::MyPlaylist>& playlists, const std::string& path);

/// The body of one command, for a worker job: it fails with `failure` when the server does not answer, or answers
/// with no body. With `isStrict` only a 2xx answer counts.
Job<std::string> RequestBody(std::string url, std::string failure, bool isStrict = false);

/// A video's streams and resolutions, for the player. It ends without a result while the server is not running, and
/// fails when the video cannot be played, with "playabilityStatus status error: " and the site's reason.
Job<std::shared_ptr<YoutubeVideoFileInfo>> JSGetDetailYoutubeInfoAsync(std::string videoId);

/// Fetches a video's picture into the library as its cover, or a folder's into the pictures below. Any thread.
/// A picture that is already there, or on its way, is not asked for again.
void DownloadYoutubeCustomThumbnail(const RecordPtr& record);

/// The PNG of a channel or playlist, of thumbnail size. No bytes until it has been downloaded. Any thread.
std::vector<std::uint8_t> GetDirectoryPicture(const std::string& folderUrl);
/// How many folder pictures are kept, for the benchmark.
std::size_t DirectoryPictureCount();

/// Only http and https addresses from the server reach the player or the HTTP client.
bool IsWebAddress(std::string_view address);

/// The digits of a view count in words ("1,234,567 views"); none when it has none.
std::optional<std::int64_t> ParseViewCount(std::string_view text);
/// A view count as a tile shows it, in the current language: in English 999, 1K, 12.3K, 1000K, 1.2M, 123M.
std::string ShortViewCount(std::int64_t count);
/// The same in a language of the tables ("ja", "de", ...), with that language's own short numbers; English keeps the
/// K and M above.
std::string ShortViewCount(std::int64_t count, std::string_view language);

}  // namespace RidizuZO::YoutubeManager
