#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/jobs/Job.h"
#include "media/records/YoutubeRecords.h"

/// The app's access to YouTube. It has no server to ask, and so holds no lists and no pictures. Any thread.
namespace RidizuZO::YoutubeManager {

/// The names of the channels and playlists that were entered, by their ids. Main thread.
inline std::map<std::string, std::string> subscriptionIdandNameDic;

/// Asks for a private record's picture, which becomes its cover in the library when it arrives.
inline void DownloadYoutubeCustomThumbnail(const RecordPtr&) {}

/// The streams of a video. It fails while there is no server.
inline Job<std::shared_ptr<YoutubeVideoFileInfo>> JSGetDetailYoutubeInfoAsync(std::string /*videoId*/) {
    co_await CM::NextStep();
    throw std::runtime_error("The YouTube server is not running");
}

/// The PNG of a channel or playlist. No bytes until it has been downloaded.
inline std::vector<std::uint8_t> GetDirectoryPicture(const std::string& /*folderUrl*/) {
    return {};
}

}  // namespace RidizuZO::YoutubeManager
