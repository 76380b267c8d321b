#pragma once

#include <map>
#include <utility>

#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"
#include "youtube/FormatDetails.h"

namespace RidizuZO {

/// Whether an absolute address names one of the video site's hosts.
bool IsYoutubeAddress(std::string_view address);

/// Its creator sets `VideoType`: Youtube, or QuillcastYoutube for a video that a PC server relays.
class YoutubeVideoFileInfo final : public RecordOf<YoutubeVideoFileInfo, VideoFileInfo> {
public:
    /// One resolution that the user can choose.
    struct FormatData {
        std::string resolution;  ///< The label, such as "1080p60".
        std::string url;
        int width = 0;
        int height = 0;
        std::string vcodec;
        std::string videoExt;
        int type = 0;  ///< The nominal height in lines.
        float priority = 0;
    };
    using Resolutions = std::map<int, FormatData>;

    /// Pairs of label and address, in the order of the formats. No label comes twice.
    using Streams = std::vector<std::pair<std::string, std::string>>;

    bool IsYoutube() const override { return true; }

    /// Has the local YouTube server make `playUrl` playable, which blocks for as long as one request takes.
    /// Gives `playUrl` itself when that is not needed, or fails.
    std::string GetPlayUrl() const override;

    void Set(const BaseFileInfo& source) override;

    /// Labelled by MIME type.
    Streams AudioUrlList() const;
    /// Labelled "quality,quality label".
    Streams SubtitleList() const;
    OptionalText ThumbnailDownloadUrl() const;

    // Clones share these two, so they are replaced and never changed.
    std::shared_ptr<const std::vector<FormatDetails>> FormatDetailsList;
    std::shared_ptr<const Resolutions> resolutionsDic;

    OptionalText playUrl;
    OptionalText uploader;
    std::optional<int64_t> viewCount;
    OptionalText uploadDate;
    std::optional<int> resolutionType;
};

/// A channel, a playlist or a plain group of videos. The library never reads one back.
class YouTubeDirectoryFileInfo final : public RecordOf<YouTubeDirectoryFileInfo, DirectoryFileInfo> {
public:
    YouTubeDirectoryFileInfo() { FileFolderType = FileFolderType::YouTubeNormal; }
    void Set(const BaseFileInfo& source) override;

    OptionalText subscriberCount;
    OptionalText thumbnailPath;
    OptionalText videoCount;
    OptionalText channelName;
};

}  // namespace RidizuZO
